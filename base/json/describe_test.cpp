/*
 * Checks describe's wording for each kind of value, including both integer extremes and the float
 * notation: 3.0 keeps its fraction, 1e16 switches to exponent form and -0.0 keeps its sign. Also
 * checks that describe_string escapes quotes, backslashes, C0 and C1 controls and DEL while
 * leaving other UTF-8 as it is.
 */
#include "base/json/describe.h"

#include <gtest/gtest.h>

namespace rudi::json {
namespace {

TEST(Describe, NamesWhatWasGiven) {
    const struct {
        Value value;
        const char* found;
    } cases[] = {
        {Value(nullptr), "null"},
        {Value(true), "boolean `true`"},
        {Value(false), "boolean `false`"},
        {Value(5), "integer `5`"},
        {Value(-5), "integer `-5`"},
        {Value(std::int64_t{-9223372036854775807LL - 1}), "integer `-9223372036854775808`"},
        {Value(std::uint64_t{18446744073709551615ULL}), "integer `18446744073709551615`"},
        {Value(1.5), "floating point `1.5`"},
        {Value(3.0), "floating point `3.0`"},
        {Value(1e16), "floating point `1e+16`"},
        {Value(-0.0), "floating point `-0.0`"},
        {Value("abc"), "string \"abc\""},
        {Value(Array{}), "sequence"},
        {Value(Object{}), "map"},
    };
    // The integer cases show the sign written apart from the magnitude, so both the smallest int64
    // and the largest u64 come out exactly.
    for (const auto& c : cases) EXPECT_EQ(describe(c.value), c.found);
}

TEST(Describe, EscapesQuotesBackslashesAndControlCharacters) {
    const struct {
        std::string text;
        const char* found;
    } cases[] = {
        {"a\"b", R"(string "a\"b")"},
        {"a\\b", R"(string "a\\b")"},
        {"\t\n\r", R"(string "\t\n\r")"},
        {std::string("\0", 1), R"(string "\0")"},
        {"\x01\x1b\x7f", R"(string "\u{1}\u{1b}\u{7f}")"},
        {"\xc2\x85", R"(string "\u{85}")"},
        {"Caf\xc3\xa9 /", "string \"Caf\xc3\xa9 /\""},
    };
    // C2 85 is a C1 control shown by its code point, while C3 A9 is ordinary text and passes
    // through.
    for (const auto& c : cases) EXPECT_EQ(describe_string(c.text), c.found);
}

}  // namespace
}  // namespace rudi::json
