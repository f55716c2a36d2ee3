/*
 * Checks that origin_pattern keeps only the scheme and host, and that bridge_script puts the key
 * and the origin into the script exactly once as quoted strings, even when the key spells the
 * script's own markers.
 */
#include "platform/shell/bridge_script.h"

#include <gtest/gtest.h>

namespace rudi::shell {
namespace {

TEST(OriginPattern, NamesSchemeAndHostWithoutPort) {
    EXPECT_EQ(origin_pattern("rudi://localhost"), "rudi://localhost/*");
    EXPECT_EQ(origin_pattern("http://localhost:1420"), "http://localhost/*");
}

// Counts the matches of text in script; searching again from at + 1 counts overlapping matches
// too, so "aa" in "aaa" gives 2.
std::size_t count(std::string_view script, std::string_view text) {
    std::size_t n = 0;
    for (auto at = script.find(text); at != std::string_view::npos; at = script.find(text, at + 1))
        ++n;
    return n;
}

TEST(BridgeScript, CarriesTheKeyAndTheOriginOnce) {
    std::string script = bridge_script("abcdefghij0123456789", "rudi://localhost");
    EXPECT_EQ(count(script, "\"abcdefghij0123456789\""), 1u);
    EXPECT_EQ(count(script, "\"rudi://localhost\""), 1u);
    // No "@" is left in the script for this key, so every marker was replaced.
    EXPECT_EQ(count(script, "@"), 0u);
}

TEST(BridgeScript, KeepsAKeyThatReadsLikeAMarker) {
    // Z85 keys may hold "@" and capitals, so a key can spell the script's own markers.
    constexpr std::string_view kKeys[] = {
        "@CHANNEL@@FLAG@abcde",
        "@BRIDGE@@ORIGIN@0123",
        "ab@KEY@cd@FLAG@12345",
    };
    for (auto key : kKeys) {
        std::string script = bridge_script(key, "rudi://localhost");
        EXPECT_EQ(count(script, "\"" + std::string(key) + "\""), 1u) << key;
        EXPECT_EQ(count(script, "\"rudi\""), 1u) << key;  // the channel name
    }
}

}  // namespace
}  // namespace rudi::shell
