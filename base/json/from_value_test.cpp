/*
 * Checks each typed read on a value of the wanted kind and on values of other kinds, together with
 * the exact fault text each one gives.
 */
#include "base/json/from_value.h"

#include <gtest/gtest.h>

namespace rudi::json {
namespace {

TEST(FromValue, TakesTheFieldsKind) {
    EXPECT_EQ(string_from_value(Value("x")), "x");
    EXPECT_EQ(f64_from_value(Value(3)), 3.0);
    EXPECT_EQ(f64_from_value(Value(-3)), -3.0);
    EXPECT_EQ(f64_from_value(Value(2.5)), 2.5);
    // The largest u64 comes through unchanged, with no precision lost to a double.
    EXPECT_EQ(u64_from_value(Value(std::uint64_t{18446744073709551615ULL})),
              18446744073709551615ULL);
    EXPECT_EQ(bool_from_value(Value(false)), false);
    // Null gives an empty optional rather than a fault.
    EXPECT_EQ(optional_string_from_value(Value(nullptr)).value(), std::nullopt);
    EXPECT_EQ(optional_string_from_value(Value("n")).value(), "n");
}

TEST(FromValue, RefusesOtherKindsWithoutPosition) {
    EXPECT_EQ(string_from_value(Value(5)).error(), "invalid type: integer `5`, expected a string");
    EXPECT_EQ(string_from_value(Value(1.5)).error(),
              "invalid type: floating point `1.5`, expected a string");
    EXPECT_EQ(string_from_value(Value(true)).error(),
              "invalid type: boolean `true`, expected a string");
    EXPECT_EQ(string_from_value(Value(nullptr)).error(), "invalid type: null, expected a string");
    EXPECT_EQ(f64_from_value(Value("3")).error(), "invalid type: string \"3\", expected f64");
    // A negative integer is an invalid value, not an invalid type, unlike the float and string
    // cases below it.
    EXPECT_EQ(u64_from_value(Value(-1)).error(), "invalid value: integer `-1`, expected u64");
    EXPECT_EQ(u64_from_value(Value(1.5)).error(),
              "invalid type: floating point `1.5`, expected u64");
    EXPECT_EQ(u64_from_value(Value("1")).error(), "invalid type: string \"1\", expected u64");
    EXPECT_EQ(bool_from_value(Value("true")).error(),
              "invalid type: string \"true\", expected a boolean");
    // An array where an optional string is wanted is refused like any other value that is neither
    // null nor a string.
    EXPECT_EQ(optional_string_from_value(Value(Array{})).error(),
              "invalid type: sequence, expected a string");
}

}  // namespace
}  // namespace rudi::json
