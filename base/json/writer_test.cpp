/*
 * Tests the compact JSON writers by comparing the text they append with expected literals. The
 * cases cover where a float switches between positional and exponent notation, the null rule for
 * floats that are not finite, and escaping of quotes, backslashes and control bytes at every
 * position of a longer text. They also check whole values with object members in byte order. Some
 * cases start from a partly filled string, so they also hold that every writer appends rather than
 * replaces.
 */
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rudi::json {
namespace {

// Writes one float into a fresh string, so a case compares that float's whole text and nothing
// else.
std::string f64(double v) {
    std::string out;
    write_f64(v, out);
    return out;
}

TEST(WriteF64, PlacesShortestDigitsByExponent) {
    // The cases pin where the notation switches: 1e15 still prints all its digits with ".0" while
    // 1e16 takes an exponent, and 1e-5 prints positionally while 1e-6 does not. A double cannot
    // hold 9007199254740993, so that literal is already 9007199254740992 before write_f64 sees it.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1.0"},
        {100.0, "100.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {12.5, "12.5"},
        {3.25, "3.25"},
        {2.5, "2.5"},
        {0.5, "0.5"},
        {0.001, "0.001"},
        {0.00001234, "0.00001234"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {1.234e-7, "1.234e-7"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {123456789012345.6, "123456789012345.6"},
        {9007199254740993.0, "9007199254740992.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-12.5, "-12.5"},
        {-1e16, "-1e+16"},
        {1e100, "1e+100"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
    };
    // Streaming the expected text into the failure message names the case that failed inside the
    // single loop.
    for (const auto& c : cases) EXPECT_EQ(f64(c.value), c.text) << c.text;
}

// JSON has no literal for NaN or either infinity, so all three must come out as null.
TEST(WriteF64, NotFiniteIsNull) {
    EXPECT_EQ(f64(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(f64(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(f64(-std::numeric_limits<double>::infinity()), "null");
}

TEST(WriteFloatNotation, NamesValuesThatAreNotFinite) {
    std::string out;
    // Both calls append to one string, and the space between them shows that the second call kept
    // the first call's text.
    write_float_notation(std::numeric_limits<double>::quiet_NaN(), out);
    out += ' ';
    write_float_notation(-std::numeric_limits<double>::infinity(), out);
    EXPECT_EQ(out, "NaN -inf");
}

TEST(WriteString, EscapesQuotesBackslashesAndControlBytes) {
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x0b\x1b", R"("\u000b\u001b")"},
        {"/\x7f", "\"/\x7f\""},
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"line\nbreak \"quoted\"\ttab", R"("line\nbreak \"quoted\"\ttab")"},
    };
    for (const auto& c : cases) {
        std::string out;
        write_string(c.text, out);
        EXPECT_EQ(out, c.json);
    }
}

TEST(WriteString, FindsEscapesAtEveryPositionOfLongTexts) {
    // Each special byte is placed at each of 40 offsets in an all-'a' text, so an escape must be
    // found whatever its offset. 0x7f, 0x80 and 0xff fall to the final else and are expected
    // unchanged.
    for (std::size_t at = 0; at < 40; ++at) {
        for (const char special : {'"', '\\', '\n', '\x1f', '\x7f', '\x80', '\xff'}) {
            std::string text(40, 'a');
            text[at] = special;
            std::string expected = "\"" + text.substr(0, at);
            if (special == '"')
                expected += "\\\"";
            else if (special == '\\')
                expected += "\\\\";
            else if (special == '\n')
                expected += "\\n";
            else if (special == '\x1f')
                expected += "\\u001f";
            else
                expected += special;
            expected += text.substr(at + 1) + "\"";
            std::string out;
            write_string(text, out);
            EXPECT_EQ(out, expected) << at;
        }
    }
}

TEST(WriteValue, IsCompactWithMembersInByteOrder) {
    // The members are built out of order as "b", "B", "a", and the output puts "B" first because
    // upper-case bytes sort before lower-case ones.
    Object inner{{"b", Value(Array{Value(1), Value(-2), Value(2.5), Value(nullptr), Value(true)})},
                 {"B", Value("x")},
                 {"a", Value(Object{})}};
    const Value value(std::move(inner));
    EXPECT_EQ(to_json(value), R"({"B":"x","a":{},"b":[1,-2,2.5,null,true]})");
    EXPECT_EQ(to_json(Value(Array{})), "[]");
    EXPECT_EQ(to_json(Value(std::uint64_t{18446744073709551615ULL})), "18446744073709551615");
    // The minimum int64 is written as -9223372036854775807 - 1 because the literal
    // 9223372036854775808 does not fit an int64.
    EXPECT_EQ(to_json(Value(std::int64_t{-9223372036854775807LL - 1})), "-9223372036854775808");
}

TEST(WriteValue, AppendsToTheGrowingText) {
    // The brackets and commas are added by hand between the calls, so the expected text shows that
    // each writer appended to what was already there. It also shows that a double-backed Number of
    // 3.0 keeps its ".0".
    std::string out = "[";
    write_bool(false, out);
    out += ',';
    write_null(out);
    out += ',';
    write_number(Number::of_double(3.0), out);
    out += ']';
    EXPECT_EQ(out, "[false,null,3.0]");
}

}  // namespace
}  // namespace rudi::json
