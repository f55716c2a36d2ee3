#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/value.h"

namespace rudi::json {

// The "<found>" part of an "invalid type" fault: what was given instead of what was wanted.
//   null | boolean `true` | integer `-5` | floating point `2.5` | string "a\"b" | sequence | map
std::string describe(const Value& value);
std::string describe(const Number& number);
std::string describe_integer(std::uint64_t magnitude, bool negative);  // integer `<digits>`
std::string describe_float(double value);                              // floating point `<f64>`
// The word string, a blank and the text quoted, with quotes, backslashes and control
// characters escaped.
std::string describe_string(std::string_view text);

}  // namespace rudi::json
