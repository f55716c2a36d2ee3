/*
 * Checks the encoder against fixed byte groups and their expected texts, and checks the output
 * length for a 16-byte input.
 */
#include "platform/shell/z85.h"

#include <gtest/gtest.h>

#include <vector>

namespace rudi::shell {
namespace {

struct Z85Case {
    std::vector<unsigned char> bytes;
    std::string text;
};

TEST(Z85, EncodesKnownGroups) {
    // The first case spans two groups and so gives ten characters. The all-zero group maps every
    // digit to the alphabet's first character.
    const Z85Case cases[] = {
        {{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}, "HelloWorld"},
        {{0x00, 0x00, 0x00, 0x00}, "00000"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "%nSc0"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(z85_encode(c.bytes), c.text);
}

TEST(Z85, SixteenBytesGiveTwentyCharacters) {
    std::vector<unsigned char> key(16, 0xA5);
    // Sixteen bytes make 16 / 4 = 4 groups, and each group gives 5 characters, so the text is 20
    // long.
    EXPECT_EQ(z85_encode(key).size(), 20u);
}

}  // namespace
}  // namespace rudi::shell
