#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/value.h"
#include "base/result.h"

namespace rudi::json {

// Typed reads of a field of a JSON value (the argument form). Faults carry no position:
// "invalid type: <found>, expected <wanted>".
Result<std::string> string_from_value(const Value& value);  // wanted "a string"
Result<double> f64_from_value(const Value& value);          // any number; "f64"
Result<std::uint64_t> u64_from_value(const Value& value);   // "u64"; negative: invalid value
Result<bool> bool_from_value(const Value& value);           // "a boolean"
Result<std::optional<std::string>> optional_string_from_value(const Value& value);  // null: nullopt

}  // namespace rudi::json
