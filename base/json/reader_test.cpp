/*
 * Checks the JSON pull reader against fixed texts: walking containers, peeking kinds, typed reads
 * and the exact fault texts they return, and the quick float and string paths compared with the
 * general scans. Each case builds a fresh Reader, so a test sees only what one sequence of calls
 * consumed. Positions follow one pattern: a fault about a byte the reader is looking at gives that
 * byte's 1-based column, while other faults give the number of bytes consumed on the line. The
 * last test covers the fault text helpers, which carry no position.
 */
#include "base/json/reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace rudi::json {
namespace {

TEST(Reader, WalksObjectsAndArraysInDocumentOrder) {
    Reader r(R"( { "z" : [ 1 , "two" ] , "a\u0062" : {} , "n" : null } )");
    ASSERT_EQ(r.peek(), Kind::object);
    ASSERT_TRUE(r.begin_object());
    std::vector<std::string> keys;
    auto key = r.next_key();
    ASSERT_TRUE(key && *key);
    // The key is copied at once, because the view is valid only until the next call on the reader.
    keys.emplace_back(**key);
    ASSERT_TRUE(r.begin_array());
    ASSERT_EQ(r.next_element(), true);
    EXPECT_EQ(r.read_f64(), 1.0);
    ASSERT_EQ(r.next_element(), true);
    EXPECT_EQ(r.read_string(), "two");
    // Once next_element has consumed the `]`, the next next_key call takes the `,` and the key
    // that follow the array.
    ASSERT_EQ(r.next_element(), false);
    key = r.next_key();
    ASSERT_TRUE(key && *key);
    keys.emplace_back(**key);
    ASSERT_TRUE(r.skip_value());
    key = r.next_key();
    ASSERT_TRUE(key && *key);
    keys.emplace_back(**key);
    EXPECT_EQ(r.read_null(), true);
    // The last next_key consumes the `}` and returns nullopt, so finish sees only the final blank.
    key = r.next_key();
    ASSERT_TRUE(key);
    EXPECT_FALSE(*key);
    EXPECT_TRUE(r.finish());
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "ab", "n"}));
}

TEST(Reader, PeekNamesTheNextKind) {
    const struct {
        const char* text;
        Kind kind;
    } cases[] = {{"null", Kind::null}, {" true", Kind::boolean}, {"false", Kind::boolean},
                 {"-1", Kind::number}, {"7", Kind::number},      {"\"\"", Kind::string},
                 {"[", Kind::array},   {"\n{", Kind::object}};
    // Blanks and a newline before the value are passed over. A lone "[" already counts as an
    // array, because only its first byte is looked at.
    for (const auto& c : cases) EXPECT_EQ(Reader(c.text).peek(), c.kind) << c.text;
    // "?" is a fault about the byte in view, so column 1. " " is end of input after one consumed
    // blank, so also column 1.
    EXPECT_EQ(Reader("?").peek().error(), "expected value at line 1 column 1");
    EXPECT_EQ(Reader(" ").peek().error(), "EOF while parsing a value at line 1 column 1");
}

// For scalars, the position is after the consumed value: " -12" gives column 4, one blank and
// three bytes. Arrays and objects stay unconsumed, so "[1]" gives column 0 and " {}" gives column
// 1. Numbers are described by their read value, so "1e2" shows as `100.0`. A syntax fault such as
// "nope" wins over the type fault; it sits at column 2, the byte where `u` was wanted.
TEST(Reader, TypedReadsDescribeWhatTheyMet) {
    const struct {
        const char* text;
        const char* wanted;
        const char* fault;
    } cases[] = {
        {"5", "string", "invalid type: integer `5`, expected a string at line 1 column 1"},
        {" -12", "string", "invalid type: integer `-12`, expected a string at line 1 column 4"},
        {"1.5", "string",
         "invalid type: floating point `1.5`, expected a string at line 1 column 3"},
        {"1e16", "string",
         "invalid type: floating point `1e+16`, expected a string at line 1 column 4"},
        {"3.0", "string",
         "invalid type: floating point `3.0`, expected a string at line 1 column 3"},
        {"null", "string", "invalid type: null, expected a string at line 1 column 4"},
        {"true", "string", "invalid type: boolean `true`, expected a string at line 1 column 4"},
        {"false", "string", "invalid type: boolean `false`, expected a string at line 1 column 5"},
        {"[1]", "string", "invalid type: sequence, expected a string at line 1 column 0"},
        {" {}", "string", "invalid type: map, expected a string at line 1 column 1"},
        {"nope", "string", "expected ident at line 1 column 2"},
        {"?", "string", "expected value at line 1 column 1"},
        {"", "string", "EOF while parsing a value at line 1 column 0"},
        {"\"3\"", "f64", "invalid type: string \"3\", expected f64 at line 1 column 3"},
        {"null", "f64", "invalid type: null, expected f64 at line 1 column 4"},
        {"\"a\\\"b\\n\"", "f64",
         "invalid type: string \"a\\\"b\\n\", expected f64 at line 1 column 8"},
        {"-1", "u64", "invalid value: integer `-1`, expected u64 at line 1 column 2"},
        {"1.5", "u64", "invalid type: floating point `1.5`, expected u64 at line 1 column 3"},
        {"1e2", "u64", "invalid type: floating point `100.0`, expected u64 at line 1 column 3"},
        {"\"7\"", "u64", "invalid type: string \"7\", expected u64 at line 1 column 3"},
        {"\"true\"", "bool",
         "invalid type: string \"true\", expected a boolean at line 1 column 6"},
        {"1", "bool", "invalid type: integer `1`, expected a boolean at line 1 column 1"},
        {"5", "optional", "invalid type: integer `5`, expected a string at line 1 column 1"},
    };
    // Each case picks one typed read by its tag. read_optional_string on 5 names "a string" as the
    // wanted kind.
    for (const auto& c : cases) {
        Reader r(c.text);
        const std::string wanted = c.wanted;
        std::string fault;
        if (wanted == "string") fault = r.read_string().error();
        if (wanted == "f64") fault = r.read_f64().error();
        if (wanted == "u64") fault = r.read_u64().error();
        if (wanted == "bool") fault = r.read_bool().error();
        if (wanted == "optional") fault = r.read_optional_string().error();
        EXPECT_EQ(fault, c.fault) << c.text;
    }
}

TEST(Reader, TypedReadsTakeTheirKind) {
    EXPECT_EQ(Reader("3").read_f64(), 3.0);
    EXPECT_EQ(Reader("-2.5").read_f64(), -2.5);
    // The largest u64 comes back exactly, which a read through a double could not do.
    EXPECT_EQ(Reader("18446744073709551615").read_u64(), 18446744073709551615ULL);
    EXPECT_EQ(Reader("0").read_u64(), 0u);
    EXPECT_EQ(Reader("true").read_bool(), true);
    EXPECT_EQ(Reader("false").read_bool(), false);
    EXPECT_EQ(Reader("null").read_optional_string().value(), std::nullopt);
    EXPECT_EQ(Reader("\"x\"").read_optional_string().value(), "x");
    EXPECT_EQ(Reader("\"\\u00e9\"").read_string(), "\xc3\xa9");
    // read_null answers false on a non-null and leaves the value unread.
    EXPECT_EQ(Reader("5").read_null(), false);
}

// A float field reads the common short decimals at once; every form must still read as the
// general number rules read it: the same value, the same fault, the same place afterwards.
TEST(Reader, FloatReadsMatchTheGeneralNumberRules) {
    // The forms cover leading zeros, a bare sign, missing digits, exponents, integers too long to
    // hold exactly in a double, more than nineteen digits, extreme magnitudes, and bytes after the
    // number that are not part of it.
    for (const char* text : {"0",
                             "-0",
                             "7",
                             "-7",
                             "12.99",
                             "0.5",
                             "-0.001",
                             "0.000",
                             "00",
                             "01",
                             "-01",
                             "1.",
                             "-",
                             "-.5",
                             "1.5e3",
                             "1E2",
                             "1.5e",
                             "142.89000000000001",
                             "9007199254740992",
                             "9007199254740993",
                             "-9007199254740993",
                             "1234567890123456789",
                             "12345678901234567890",
                             "0.1234567890123456789",
                             "1.234567890123456789",
                             "99999999999999999999.5",
                             "1.7976931348623157e308",
                             "5e-324",
                             "123.456,",
                             "1.5]",
                             "2.5x"}) {
        Reader quick(text);
        Reader general(text);
        const auto read = quick.read_f64();
        const auto value = general.read_value();
        ASSERT_EQ(read.has_value(), value.has_value()) << text;
        if (read) {
            const double expected = value->as_number().as_double();
            // Comparing bits rather than doubles catches a sign difference such as 0 against -0,
            // which compare equal as doubles.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected))
                << text;
        } else {
            EXPECT_EQ(read.error(), value.error()) << text;
        }
        // Equal columns show that both readers stop at the same byte, for example before the `,`
        // in "123.456,".
        EXPECT_EQ(quick.column(), general.column()) << text;
    }
}

// Reading a string into a field copies plain texts straight from the input, and skipping one
// copies nothing; every text must still read as the general string scan reads it, faults and
// their places included.
TEST(Reader, StringReadsIntoFieldsMatchTheGeneralScan) {
    // With the 40-byte run, escapes, multi-byte characters, bad bytes and missing ends appear
    // after a long plain stretch as well as at the start of a text.
    const std::string long_plain(40, 'a');
    for (const std::string& text :
         std::initializer_list<std::string>{"\"\"",
                                            "\"x\"",
                                            "\"" + long_plain + "\"",
                                            "\"B\xc3\xbcro " + long_plain + " \xe2\x82\xac\"",
                                            "\"\xf0\x9f\x98\x80\"",
                                            "\"a\\\"b\"",
                                            "\"" + long_plain + "\\n\xc3\xa9\"",
                                            "\"\\u00e9\"",
                                            "\"\xc3\"",
                                            "\"\xc3(\"",
                                            "\"\xed\xa0\x80\"",
                                            "\"\xff\"",
                                            "\"" + long_plain + "\x80\"",
                                            "\"a\nb\"",
                                            "\"a\x1f\"",
                                            "\"\\x\"",
                                            "\"" + long_plain,
                                            "\"",
                                            "\"\xe2\x82",
                                            "\"\\ud83d\\ude00\"",
                                            "\"\\ud83d\"",
                                            "5",
                                            "[\"x\"]"}) {
        // One text is read three ways: into a field, skipped, and read by read_string as the
        // reference.
        Reader into(text);
        Reader skipped(text);
        Reader general(text);
        // The field starts non-empty, so a success must replace its text, not append to it.
        std::string field = "old";
        const auto read = into.read_string_into(field);
        const auto skip = skipped.skip_string();
        const auto expected = general.read_string();
        ASSERT_EQ(read.has_value(), expected.has_value()) << text;
        ASSERT_EQ(skip.has_value(), expected.has_value()) << text;
        if (read) {
            // Only read_string_into yields text to compare; skip_string yields only success or a
            // fault.
            EXPECT_EQ(field, *expected) << text;
        } else {
            EXPECT_EQ(read.error(), expected.error()) << text;
            EXPECT_EQ(skip.error(), expected.error()) << text;
        }
        EXPECT_EQ(into.column(), general.column()) << text;
        EXPECT_EQ(skipped.column(), general.column()) << text;
    }
}

TEST(Reader, InvalidTypeUsesTheCallersWantedText) {
    // The string is consumed to describe it, so the column is 5: two blanks and three bytes.
    Reader r("  \"x\"");
    EXPECT_EQ(r.invalid_type("struct Quote"),
              "invalid type: string \"x\", expected struct Quote at line 1 column 5");
    Reader list("[]");
    // An array is not consumed, so its fault stays at column 0.
    EXPECT_EQ(list.invalid_type("struct Quote"),
              "invalid type: sequence, expected struct Quote at line 1 column 0");
}

TEST(Reader, FaultsCarryTheCurrentPosition) {
    // The text ends right after the second key, before its `:`.
    Reader r("{\n  \"a\": 1,\n  \"a\"");
    ASSERT_TRUE(r.begin_object());
    ASSERT_TRUE(r.next_key());
    ASSERT_TRUE(r.skip_value());
    auto again = r.next_key();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "EOF while parsing an object at line 3 column 5");
    EXPECT_EQ(r.line(), 3u);
    EXPECT_EQ(r.column(), 5u);
    // fault attaches the same current position to a message the caller builds.
    EXPECT_EQ(r.fault("duplicate field `a`"), "duplicate field `a` at line 3 column 5");
}

// The fault lands on the byte where `]` was expected: the `2` or the `]` at column 4. An unclosed
// "[1" gives end of input after two consumed bytes.
TEST(Reader, EndArrayRefusesFurtherElements) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"[1,2]", "trailing characters at line 1 column 4"},
        {"[1 2]", "trailing characters at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
    };
    for (const auto& c : cases) {
        Reader r(c.text);
        ASSERT_TRUE(r.begin_array());
        ASSERT_EQ(r.next_element(), true);
        ASSERT_TRUE(r.skip_value());
        EXPECT_EQ(r.end_array().error(), c.fault) << c.text;
    }
    // The blank after `]` is left for finish.
    Reader r("[1] ");
    ASSERT_TRUE(r.begin_array());
    ASSERT_EQ(r.next_element(), true);
    ASSERT_TRUE(r.skip_value());
    EXPECT_TRUE(r.end_array());
    EXPECT_TRUE(r.finish());
}

TEST(Reader, FinishAllowsOnlyBlanks) {
    Reader ok("1 \t\r\n");
    ASSERT_TRUE(ok.skip_value());
    EXPECT_TRUE(ok.finish());
    Reader more("1 2");
    ASSERT_TRUE(more.skip_value());
    EXPECT_EQ(more.finish().error(), "trailing characters at line 1 column 3");
    // A vertical tab is not one of the four blanks, so finish refuses it at its own column, 2.
    Reader vertical("1\v");
    ASSERT_TRUE(vertical.skip_value());
    EXPECT_EQ(vertical.finish().error(), "trailing characters at line 1 column 2");
}

TEST(Reader, SkipChecksWellFormedness) {
    // skip_value checks literals even inside nested containers. `tru` fails at column 17, the `}`
    // where `e` was wanted.
    Reader r(R"({"x":[1,{"y":tru}]})");
    ASSERT_TRUE(r.begin_object());
    ASSERT_TRUE(r.next_key());
    EXPECT_EQ(r.skip_value().error(), "expected ident at line 1 column 17");
}

TEST(Reader, ReadsAWholeValue) {
    Reader r(R"([1,{"k":"v"}] )");
    // Value(1) in the expected tree shows that an integer literal reads as an integer value.
    auto v = r.read_value();
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, Value(Array{Value(1), Value(Object{{"k", Value("v")}})}));
    EXPECT_TRUE(r.finish());
}

// These helpers produce bare messages; a position is added only through the reader's fault or
// invalid_type.
TEST(FaultTexts, NameTheFieldOrTheLength) {
    EXPECT_EQ(missing_field("title"), "missing field `title`");
    EXPECT_EQ(duplicate_field("exportDir"), "duplicate field `exportDir`");
    EXPECT_EQ(invalid_length(6, "struct Quote with 7 elements"),
              "invalid length 6, expected struct Quote with 7 elements");
    EXPECT_EQ(too_many_elements(8), "invalid length 8, expected fewer elements in array");
    EXPECT_EQ(invalid_type("null", "a string"), "invalid type: null, expected a string");
    EXPECT_EQ(invalid_value("integer `-1`", "u64"), "invalid value: integer `-1`, expected u64");
}

}  // namespace
}  // namespace rudi::json
