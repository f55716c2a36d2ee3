/*
 * Formats the fixed fault texts for record reading with fmt; each takes pieces the caller has
 * already described and adds no position.
 */
#include "base/json/faults.h"

#include <fmt/format.h>

namespace rudi::json {

std::string missing_field(std::string_view key) { return fmt::format("missing field `{}`", key); }

std::string duplicate_field(std::string_view key) {
    return fmt::format("duplicate field `{}`", key);
}

std::string invalid_type(std::string_view found, std::string_view wanted) {
    return fmt::format("invalid type: {}, expected {}", found, wanted);
}

std::string invalid_value(std::string_view found, std::string_view wanted) {
    return fmt::format("invalid value: {}, expected {}", found, wanted);
}

std::string invalid_length(std::size_t n, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", n, expected);
}

std::string too_many_elements(std::size_t n) {
    // Reuses the length message, so 5 elements gives "invalid length 5, expected fewer elements in
    // array".
    return invalid_length(n, "fewer elements in array");
}

}  // namespace rudi::json
