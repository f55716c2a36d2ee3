#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/value.h"

namespace rudi::json {

// Compact JSON writers: each appends to a growing text and cannot fail.

// Between double quotes; `"` and `\` escaped, \b \t \n \f \r for those bytes, every other byte
// below 0x20 as \u00xx (lower-case hex); everything else, DEL and non-ASCII included, unchanged.
void write_string(std::string_view text, std::string& out);

// A 64-bit float: null when not finite, otherwise always with a fraction or an exponent in the
// shortest form that reads back as the same value (0.0, -0.0, 1.0, 2.5, 1e+16, 1e-6).
void write_f64(double value, std::string& out);
// The same notation without the null rule (NaN, inf, -inf for values that are not finite);
// used where a float is described rather than written as JSON.
void write_float_notation(double value, std::string& out);

void write_u64(std::uint64_t value, std::string& out);
void write_i64(std::int64_t value, std::string& out);
void write_bool(bool value, std::string& out);
void write_null(std::string& out);
void write_number(const Number& number, std::string& out);

// Any value, compactly; object members in the map's (byte) order.
void write_value(const Value& value, std::string& out);
std::string to_json(const Value& value);

}  // namespace rudi::json
