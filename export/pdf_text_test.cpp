/*
 * Tests the text helpers on hand-built UTF-8 byte strings: WinAnsi conversion, PDF escaping, mark
 * detection, word wrapping and hard wrapping. The wrap tests are tables of named cases, and each
 * name is printed on failure. Widths count bytes, and the expected pieces show where a cut
 * character becomes U+FFFD.
 */
#include "export/pdf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rudi::pdf {
namespace {

using Lines = std::vector<std::string>;

// A run of n copies of one byte.
std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(SafeText, Windows1252CharactersBecomeTheirBytesAndOthersOneQuestionMark) {
    EXPECT_EQ(win_ansi_bytes("Caf\xC3\xA9"), "Caf\xE9");
    EXPECT_EQ(win_ansi_bytes("\xE2\x82\xAC 5"), "\x80 5");                // euro sign, three bytes
    EXPECT_EQ(win_ansi_bytes("\xE2\x80\x94 \xE2\x80\xA6"), "\x97 \x85");  // em dash, ellipsis
    EXPECT_EQ(win_ansi_bytes("\xF0\x9F\x98\x80!"), "?!");                 // four-byte emoji
    EXPECT_EQ(win_ansi_bytes("\xD0\x96"), "?");                           // Cyrillic
    EXPECT_EQ(win_ansi_bytes("tab\there\x01"), "tab\there\x01");          // control characters pass
    // U+FFFD, which stands for invalid input, has no Windows-1252 byte and turns into one "?".
    EXPECT_EQ(win_ansi_bytes("\xEF\xBF\xBD"
                             "x"),
              "?x");
    EXPECT_EQ(win_ansi_bytes("\xC2\x81"), "?");  // a C1 control: no character of Windows-1252
}

TEST(SafeText, EscapesBackslashParenthesesAndHighBytes) {
    EXPECT_EQ(pdf_escape("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(pdf_escape(win_ansi_bytes("Caf\xC3\xA9 (old) \\ new")),
              "Caf\\351 \\(old\\) \\\\ new");
    // Only backslash and parentheses are escaped, so percent, slash and angle brackets pass
    // unchanged.
    EXPECT_EQ(pdf_escape("no change % / < >"), "no change % / < >");
    // High bytes come out as octal: 0x80 is \200 and 0xFF is \377.
    EXPECT_EQ(pdf_escape("\x80\xFF"), "\\200\\377");
}

TEST(SafeText, CombiningMarksAreMarks) {
    EXPECT_TRUE(is_mark(0x0301));  // combining acute accent
    EXPECT_TRUE(is_mark(0x064E));  // Arabic fatha
    EXPECT_TRUE(is_mark(0x05B8));  // Hebrew qamats
    EXPECT_FALSE(is_mark(U'e'));
    EXPECT_FALSE(is_mark(0x0627));  // Arabic alef
    EXPECT_FALSE(is_mark(U' '));
}

// A named wrap_words case: the input, the byte width, the line limit and the expected lines.
struct WrapCase {
    const char* name;
    std::string text;
    std::size_t width;
    std::size_t max_lines;
    Lines lines;
};

TEST(WrapWords, BreaksAtWhiteSpaceWithinTheByteWidth) {
    const std::string word15 = repeat('a', 15);
    const std::string word14 = repeat('b', 14);
    const std::string word20a = repeat('c', 20);
    const std::string word20b = repeat('d', 20);
    const std::string long100 = repeat('x', 60) + repeat('y', 40);
    // In the long-word cases, 100 bytes cut at width 30 give 30, 30, 30 and 10 bytes, and
    // max_lines trims the fourth piece; after the lone "a" only two pieces fit. At width 0 no word
    // joins another, so each word stands on its own line.
    const WrapCase cases[] = {
        {"empty text", "", 30, 3, {""}},
        {"blanks only", "   ", 30, 3, {""}},
        {"white space of other kinds only", "\t\n\xC2\xA0\xE3\x80\x80", 30, 3, {""}},
        {"short text", "alpha beta", 30, 3, {"alpha beta"}},
        {"leading and trailing blanks", "  alpha   beta \n", 30, 3, {"alpha beta"}},
        {"15 + 15 is not below 30", word15 + " " + word15, 30, 3, {word15, word15}},
        {"14 + 14 fits in 29 bytes", word14 + " " + word14, 30, 3, {word14 + " " + word14}},
        {"two 20-byte words", word20a + " " + word20b, 30, 3, {word20a, word20b}},
        {"long word cut, rest dropped",
         long100,
         30,
         3,
         {long100.substr(0, 30), long100.substr(30, 30), long100.substr(60, 30)}},
        {"letter then long word",
         "a " + long100,
         30,
         3,
         {"a", long100.substr(0, 30), long100.substr(30, 30)}},
        {"no-break space separates words", "one\xC2\xA0two", 5, 3, {"one", "two"}},
        {"ideographic space separates words", "one\xE3\x80\x80two", 30, 3, {"one two"}},
        {"line separator separates words", "one\xE2\x80\xA8two", 30, 3, {"one two"}},
        {"zero width space is no white space", "one\xE2\x80\x8Btwo", 30, 3, {"one\xE2\x80\x8Btwo"}},
        {"more words than lines", "aa bb cc dd", 3, 2, {"aa", "bb"}},
        {"at most two lines", word20a + " " + word20b + " " + word15, 30, 2, {word20a, word20b}},
        {"width 0: one word a line", "aa bb cc", 0, 2, {"aa", "bb"}},
    };
    // The case name labels any failing comparison.
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrap_words(c.text, c.width, c.max_lines), c.lines) << c.name;
    }
}

TEST(WrapWords, WidthCountsBytesNotCharacters) {
    // "é" is two bytes: ten of them fill 20 of the 30 bytes.
    std::string accented;
    for (int i = 0; i < 10; ++i) accented += "\xC3\xA9";
    // The two 20-byte runs need 41 bytes when joined, more than 30, so they fall on two lines
    // although they hold only 21 characters.
    const Lines lines = wrap_words(accented + " " + accented, 30, 3);
    EXPECT_EQ(lines, (Lines{accented, accented}));
}

// A hard_wrap case: the input, the byte width and the expected pieces.
struct HardWrapCase {
    const char* name;
    std::string text;
    std::size_t width;
    Lines pieces;
};

TEST(HardWrap, CutsIntoWidthBytePieces) {
    const std::string text35 = repeat('u', 35);
    // A three-byte euro sign at bytes 29 to 31 straddles the 30-byte boundary.
    const std::string straddling = repeat('a', 29) + "\xE2\x82\xAC" + repeat('b', 8);
    // In the cut cases the first piece keeps the lead bytes as one U+FFFD, and each leftover
    // continuation byte in the next piece becomes its own U+FFFD.
    const HardWrapCase cases[] = {
        {"empty", "", 30, {""}},
        {"exactly the width", repeat('e', 30), 30, {repeat('e', 30)}},
        {"one byte over", repeat('o', 31), 30, {repeat('o', 30), "o"}},
        {"120 bytes",
         repeat('z', 120),
         35,
         {repeat('z', 35), repeat('z', 35), repeat('z', 35), repeat('z', 15)}},
        {"cut character",
         straddling,
         30,
         {repeat('a', 29) + "\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD" + repeat('b', 8)}},
        {"four-byte character cut after two bytes",
         repeat('a', 4) + "\xF0\x9F\x98\x80",
         6,
         {repeat('a', 4) + "\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}},
        {"short text returned whole", text35, 40, {text35}},
        {"width 0 leaves the text whole", text35, 0, {text35}},
    };
    for (const HardWrapCase& c : cases) {
        EXPECT_EQ(hard_wrap(c.text, c.width), c.pieces) << c.name;
    }
}

// Repaired pieces still draw: U+FFFD has no WinAnsi byte, so each one becomes "?", giving one in
// the first piece and two in the second.
TEST(HardWrap, CutCharacterIsDrawnAsQuestionMarks) {
    const std::string straddling = repeat('a', 29) + "\xE2\x82\xAC" + repeat('b', 8);
    const Lines pieces = hard_wrap(straddling, 30);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(win_ansi_bytes(pieces[0]), repeat('a', 29) + "?");
    EXPECT_EQ(win_ansi_bytes(pieces[1]), "??" + repeat('b', 8));
}

}  // namespace
}  // namespace rudi::pdf
