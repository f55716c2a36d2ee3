/*
 * Checks that installer names lose exactly the nine reserved characters and keep everything else,
 * including dots, spaces, tabs, multi-byte characters and the empty name, and that digests are
 * written as lower-case hex.
 */
#include "gateway/update_install.h"

#include <gtest/gtest.h>

#include "gateway/sha256.h"

namespace rudi::gateway {
namespace {

TEST(SanitizeInstallerName, ReplacesEachOfTheNineCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"RUDI-Quote-0.1.15-setup.exe", "RUDI-Quote-0.1.15-setup.exe"},
        {"a:b/c?d.exe", "a_b_c_d.exe"},
        {"\"*/:<>?\\|", "_________"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {" .setup. ", " .setup. "},
        {"instal\xC3\xA9r\t.exe", "instal\xC3\xA9r\t.exe"},
        {"", ""},
        {"..", ".."},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(sanitize_installer_name(name), expected) << name;
    }
}

TEST(Sha256, WritesLowerCaseHex) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace rudi::gateway
