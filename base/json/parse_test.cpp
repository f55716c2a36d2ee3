/*
 * Tests parse end to end: the fault text and position for each kind of malformed input, the
 * nesting limit, how numbers keep integer-ness and sign, string unescaping, and building of arrays
 * and objects. Further tests check that every prefix of a valid text fails, that random byte
 * strings fail with a position rather than crash, that floats read as the nearest double, and that
 * escapes and bad bytes are found anywhere in a string. Columns count the bytes already read on
 * the current line, so an empty text reports column 0, as does a fault right after a newline.
 */
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/json/writer.h"

namespace rudi::json {
namespace {

// Summarises a parse as its fault text, or as "no fault" when it succeeds.
std::string fault_of(std::string_view text) {
    auto v = parse(text);
    return v ? "no fault" : v.error();
}

// Most syntax faults are reported one past the offending byte's start: x is at column 1, and the
// stray 2 in [1 2] is at column 4. EOF faults are reported at the end of the text. A byte order
// mark is not skipped, and neither a plus sign nor a leading dot can start a number.
TEST(Parse, SyntaxFaultsNameWhereTheReaderStood) {
    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"x", "expected value at line 1 column 1"},
        {"\xef\xbb\xbf{}", "expected value at line 1 column 1"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"nulx", "expected ident at line 1 column 4"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"a\\x\"", "invalid escape at line 1 column 4"},
        {"\"a\\", "EOF while parsing a string at line 1 column 3"},
        {"\"a\tb\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"a\nb\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
        {"\"\\uD800\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\uD800\\n\"", "unexpected end of hex escape at line 1 column 9"},
        {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xc3\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xf4\x90\x80\x80\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xe2\x82", "EOF while parsing a string at line 1 column 3"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.a", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"-1e400", "number out of range at line 1 column 6"},
        {std::string(400, '9'), "number out of range at line 1 column 400"},
        {"+1", "expected value at line 1 column 1"},
        {".5", "expected value at line 1 column 1"},
        {"[] x", "trailing characters at line 1 column 4"},
        {"{}{}", "trailing characters at line 1 column 3"},
        {"\n\n  x", "expected value at line 3 column 3"},
        {"[\n1,\n2\n,]", "trailing comma at line 4 column 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(fault_of(c.text), c.fault) << c.text;
}

// 128 levels are allowed, and the 129th bracket is refused at its own column as soon as the depth
// is passed, so a million brackets also stop at column 129. A run of { fails earlier because the
// second { is not a string key. With objects, each level takes five bytes, so level 129 starts at
// column 641.
TEST(Parse, NestingDeeperThanTheLimitIsRefused) {
    const std::string ok = std::string(128, '[') + std::string(128, ']');
    EXPECT_TRUE(parse(ok).has_value());
    const std::string deep = std::string(129, '[') + std::string(129, ']');
    EXPECT_EQ(fault_of(deep), "recursion limit exceeded at line 1 column 129");
    // Far beyond the limit, nothing is read that deep, so the stack stays small.
    EXPECT_EQ(fault_of(std::string(1'000'000, '[')),
              "recursion limit exceeded at line 1 column 129");
    EXPECT_EQ(fault_of(std::string(100'000, '{')), "key must be a string at line 1 column 2");
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += "{\"a\":";
    EXPECT_EQ(fault_of(objects), "recursion limit exceeded at line 1 column 641");
}

// Integers beyond u64 or below i64 become floats. 1e-400 underflows to zero rather than failing,
// and a zero mantissa with a huge exponent is still zero. The largest finite double and the
// smallest subnormal read exactly.
TEST(Parse, NumbersKeepTheirIntegerness) {
    const struct {
        const char* text;
        Number number;
    } cases[] = {
        {"0", Number::of_unsigned(0)},
        {"5", Number::of_unsigned(5)},
        {"18446744073709551615", Number::of_unsigned(18446744073709551615ULL)},
        {"-5", Number::of_signed(-5)},
        {"-9223372036854775808", Number::of_signed(-9223372036854775807LL - 1)},
        {"18446744073709551616", Number::of_double(18446744073709551616.0)},
        {"-9223372036854775809", Number::of_double(-9223372036854775809.0)},
        {"1.0", Number::of_double(1.0)},
        {"2.5e3", Number::of_double(2500.0)},
        {"1E2", Number::of_double(100.0)},
        {"1e-2", Number::of_double(0.01)},
        {"0.1", Number::of_double(0.1)},
        {"1e-400", Number::of_double(0.0)},
        {"0e99999999999999999999", Number::of_double(0.0)},
        {"1.7976931348623157e308", Number::of_double(1.7976931348623157e308)},
        {"5e-324", Number::of_double(5e-324)},
    };
    for (const auto& c : cases) {
        auto v = parse(c.text);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << v.error();
        EXPECT_EQ(v->as_number(), c.number) << c.text;
    }
}

// A minus sign gives the float kind even for zero, keeping the sign bit that an integer zero would
// lose.
TEST(Parse, MinusZeroAndTinyNegativesAreNegativeZeroFloats) {
    for (const char* text : {"-0", "-0.0", "-1e-400"}) {
        auto v = parse(text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->as_number().kind, Number::Kind::floating) << text;
        EXPECT_TRUE(std::signbit(v->as_number().f)) << text;
        EXPECT_EQ(v->as_number().f, 0.0) << text;
    }
}

TEST(Parse, StringsAreUnescaped) {
    const struct {
        const char* text;
        std::string value;
    } cases[] = {
        {R"("")", ""},
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xc3\xa9\xe2\x82\xac"},
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
        {R"("\u0000")", std::string("\0", 1)},
        {"\"Caf\xc3\xa9 \x7f\"", "Caf\xc3\xa9 \x7f"},
        {R"("x\u0041y\u0042")", "xAyB"},
    };
    for (const auto& c : cases) {
        auto v = parse(c.text);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << v.error();
        EXPECT_EQ(v->as_string(), c.value) << c.text;
    }
}

// Blanks around the value, including CR LF and tab, are allowed; the duplicate b keeps only its
// last value, so the object has two members.
TEST(Parse, BuildsTheWholeTree) {
    auto v = parse(" {\"b\":[true,false,null],\"a\":{\"x\":-1.5},\"b\":\"last\"}\r\n\t");
    ASSERT_TRUE(v.has_value()) << v.error();
    ASSERT_TRUE(v->is_object());
    EXPECT_EQ(v->as_object().size(), 2u);
    // A key given twice keeps its last value.
    EXPECT_EQ(*v->find("b"), Value("last"));
    EXPECT_EQ(*v->find("a")->find("x"), Value(-1.5));
    auto list = parse("[true,false,null,[],{}]");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, Value(Array{Value(true), Value(false), Value(nullptr), Value(Array{}),
                                 Value(Object{})}));
}

// Cuts the text before each byte in turn, including inside escapes and multi-byte characters, and
// none of the prefixes may parse.
TEST(Parse, EveryTruncationOfAValidTextIsAFault) {
    const std::string text =
        R"({"a":[1,-2.5e-3,true,false,null,"x\"\u00e9\ud83d\ude00y"],"b":{"c":{}},"d":"Caf)"
        "\xc3\xa9\"}";
    ASSERT_TRUE(parse(text).has_value());
    for (std::size_t n = 0; n < text.size(); ++n) {
        EXPECT_FALSE(parse(std::string_view(text).substr(0, n)).has_value()) << n;
    }
}

// Lengths run from 0 to 23 bytes, taken from the state before the text's own bytes are drawn, and
// the state advances once more after each text so the next length differs.
TEST(Parse, ArbitraryBytesNeverCrash) {
    // A fixed pseudo-random sequence: many short texts drawn from JSON's own bytes and a few
    // others.
    const std::string alphabet = "{}[]\",:\\/ntrufalse0123456789-+.eEu\x01\n \xc3\xa9\xff";
    std::uint32_t state = 12345;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(state % 24);
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        state = state * 1664525u + 1013904223u;
        auto v = parse(text);
        if (!v) {
            // Only the form of a fault is checked: every failure must still carry a position.
            EXPECT_NE(v.error().find(" at line "), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace rudi::json

namespace rudi::json {
namespace {

// Parses a text expected to be a number and gives it as a double; when it does not parse, it
// records a test failure and gives 0.
double parsed_double(std::string_view text) {
    auto v = parse(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v ? v->as_number().as_double() : 0.0;
}

TEST(Parse, FloatsReadAsTheNearestDouble) {
    // An xorshift generator whose bits are reinterpreted as a double and redrawn until finite, so
    // subnormals, extremes and both signs all occur.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        // Any finite double, written the shortest way and with all 17 digits.
        double value;
        do {
            const std::uint64_t bits = next();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        std::string shortest;
        write_f64(value, shortest);
        EXPECT_EQ(parsed_double(shortest), value) << shortest;
        char buf[64];
        // Scientific notation with 16 digits after the point gives 17 significant digits, enough
        // to name any double uniquely.
        const auto end =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16).ptr;
        EXPECT_EQ(parsed_double(std::string_view(buf, static_cast<std::size_t>(end - buf))), value);
        // Short decimals as people type them, checked against the library's conversion.
        const std::string decimal = std::to_string(next() % 100000) + "." +
                                    std::to_string(next() % 1000) + "e-" +
                                    std::to_string(next() % 30);
        // std::from_chars gives the correctly rounded double, which the parser's result must
        // match.
        double expected = 0;
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), expected);
        EXPECT_EQ(parsed_double(decimal), expected) << decimal;
    }
}

// Zeros after the point lower the effective exponent: 1e-1001 times 1e600 underflows to 0, times
// 1e1300 gives 1e299, while 1e-3 times 1e400 still overflows. 9007199254740993 lies halfway
// between two doubles and rounds to the even one, 9007199254740992.
TEST(Parse, TinyAndHugeExponentsPastManyZeros) {
    EXPECT_EQ(parsed_double("0." + std::string(1000, '0') + "1e600"), 0.0);
    EXPECT_EQ(parsed_double("0." + std::string(1000, '0') + "1e1300"), 1e299);
    EXPECT_EQ(fault_of("0.001e400"), "number out of range at line 1 column 9");
    EXPECT_EQ(parsed_double("123456789012345678901234567890"), 123456789012345678901234567890.0);
    EXPECT_EQ(parsed_double("0.30000000000000004"), 0.30000000000000004);
    EXPECT_EQ(parsed_double("9007199254740993.0"), 9007199254740992.0);
}

}  // namespace
}  // namespace rudi::json

namespace rudi::json {
namespace {

// Moves one escape, one two-byte character or one bad byte through every position of a 40-byte
// string body. The fault column is at + 2: one for the opening quote and one for the bad byte
// itself.
TEST(Parse, FindsEscapesAndBadBytesAtEveryPositionOfLongStrings) {
    for (std::size_t at = 0; at < 40; ++at) {
        const std::string before(at, 'a');
        const std::string after(39 - at, 'b');
        EXPECT_EQ(parse("\"" + before + "\\n" + after + "\"")->as_string(), before + "\n" + after);
        EXPECT_EQ(parse("\"" + before + "\xc3\xa9" + after + "\"")->as_string(),
                  before + "\xc3\xa9" + after);
        EXPECT_EQ(parse("\"" + before + "\"")->as_string(), before);
        EXPECT_EQ(
            fault_of("\"" + before + "\x01" + after + "\""),
            "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " +
                std::to_string(at + 2));
        EXPECT_EQ(fault_of("\"" + before + "\xff" + after + "\""),
                  "invalid unicode code point at line 1 column " + std::to_string(at + 2));
    }
}

}  // namespace
}  // namespace rudi::json
