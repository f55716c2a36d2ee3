#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rudi::json {

// Fault texts shared by every record reader. They carry no position; a text reader appends
// it with Reader::fault.
std::string missing_field(std::string_view key);                             // missing field `k`
std::string duplicate_field(std::string_view key);                           // duplicate field `k`
std::string invalid_type(std::string_view found, std::string_view wanted);   // invalid type: ...
std::string invalid_value(std::string_view found, std::string_view wanted);  // invalid value: ...
// "invalid length <n>, expected <expected>"
std::string invalid_length(std::size_t n, std::string_view expected);
// "invalid length <n>, expected fewer elements in array"
std::string too_many_elements(std::size_t n);

}  // namespace rudi::json
