/*
 * Tests the UTF-8 decoder and the validation, lossy repair and fault messages built on it. The
 * cases are chosen so that the counts of replacement characters and the reported lengths follow
 * the rule of one maximal invalid sequence each. The last fault cases put the break behind whole
 * 16-byte blocks of ASCII, so that the block skipping is exercised too.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rudi {
namespace {

// E0 80 AF gives three replacements: 80 is outside E0's second-byte range, so E0 alone is one
// sequence, and then 80 and AF each fail as a lead byte. F4 90 80 80 gives four in the same way.
TEST(Utf8, EachMaximalInvalidSequenceBecomesOneReplacement) {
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
    for (const auto& c : cases) {
        EXPECT_EQ(lossy_utf8(c.bytes), c.lossy) << c.name;
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.name;
    }
}

TEST(Utf8, DecodesOneCharacterAndSaysWhyBytesAreNone) {
    const struct {
        std::string bytes;
        char32_t code;
        std::size_t length;
        Utf8Form form;
    } cases[] = {
        {"a\xC3", U'a', 1, Utf8Form::character},
        {"\xC3\xA9", U'\u00E9', 2, Utf8Form::character},
        {"\xE2\x82\xAC", U'\u20AC', 3, Utf8Form::character},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4, Utf8Form::character},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, Utf8Form::character},
        {"\xFF", U'\uFFFD', 1, Utf8Form::not_a_lead},
        {"\x80", U'\uFFFD', 1, Utf8Form::not_a_lead},
        {"\xC0\xAF", U'\uFFFD', 1, Utf8Form::not_a_lead},
        {"\xC3\"", U'\uFFFD', 1, Utf8Form::bad_continuation},
        {"\xE0\x80\x80", U'\uFFFD', 1, Utf8Form::bad_continuation},
        {"\xED\xA0\x80", U'\uFFFD', 1, Utf8Form::bad_continuation},
        {"\xF0\x9F\x98x", U'\uFFFD', 3, Utf8Form::bad_continuation},
        {"\xC3", U'\uFFFD', 1, Utf8Form::cut_off},
        {"\xF0\x9F\x98", U'\uFFFD', 3, Utf8Form::cut_off},
    };
    for (const auto& c : cases) {
        const Utf8Char d = decode_utf8_char(c.bytes);
        EXPECT_EQ(d.code, c.code) << c.bytes;
        EXPECT_EQ(d.length, c.length) << c.bytes;
        EXPECT_EQ(d.form, c.form) << c.bytes;
    }
}

// The messages report the decoder's sequence length, hence the wording "1 bytes". With 33 'a's,
// two whole blocks are skipped, the 'a' at index 32 is decoded alone, and the FF at 33 is found
// there.
TEST(Utf8Fault, NamesWhereTheTextStopsBeingUtf8) {
    struct Case {
        std::string text;
        std::optional<std::string> fault;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"Untitled Quote", std::nullopt},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf", std::nullopt},
        {"\xff", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"ab\x80", "invalid utf-8 sequence of 1 bytes from index 2"},
        {"\xc0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},          // overlong
        {"\xe0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong
        {"\xed\xa0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // surrogate
        {"\xf4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // above U+10FFFF
        {"a\xe2\x82x", "invalid utf-8 sequence of 2 bytes from index 1"},
        {"\xf0\x9f\x98x", "invalid utf-8 sequence of 3 bytes from index 0"},
        {"a\xc3", "incomplete utf-8 byte sequence from index 1"},
        {"\xf0\x9f\x98", "incomplete utf-8 byte sequence from index 0"},
        // Past the first blocks of plain ASCII.
        {std::string(40, 'a') + "\xc3\xa9" + std::string(20, 'b'), std::nullopt},
        {std::string(33, 'a') + "\xff" + std::string(20, 'b'),
         "invalid utf-8 sequence of 1 bytes from index 33"},
        {std::string(31, 'a') + "\xe2\x82", "incomplete utf-8 byte sequence from index 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_fault(c.text), c.fault) << c.text;
}

}  // namespace
}  // namespace rudi
