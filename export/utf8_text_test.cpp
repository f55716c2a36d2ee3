/*
 * Runs each byte string through lossy_utf8 and is_valid_utf8 and compares both with the expected
 * replacement text and validity.
 */
#include "export/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rudi {
namespace {

TEST(Utf8Text, EachMaximalInvalidSequenceBecomesOneReplacement) {
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string bytes;
        std::string lossy;
        bool valid;
    } cases[] = {
        {"ASCII", "quote.xlsx", "quote.xlsx", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"Latin-1 byte", "caf\xE9.xlsx", "caf" + fffd + ".xlsx", false},
        {"cut three-byte character", "a\xE2\x82z", "a" + fffd + "z", false},
        {"cut four-byte character at the end", "a\xF0\x9F\x98", "a" + fffd, false},
        {"stray continuation bytes", "\x80\xBF", fffd + fffd, false},
        {"overlong form", "\xC0\xAF", fffd + fffd, false},
        {"overlong three-byte form", "\xE0\x80\xAF", fffd + fffd + fffd, false},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, false},
        {"lead byte that never starts a character", "\xFF", fffd, false},
        {"empty", "", "", true},
    };
    // A case is valid exactly when its lossy form equals its bytes, so the two expectations agree
    // with each other. The name is streamed so that a failure says which case broke.
    for (const auto& c : cases) {
        EXPECT_EQ(lossy_utf8(c.bytes), c.lossy) << c.name;
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.name;
    }
}

}  // namespace
}  // namespace rudi
