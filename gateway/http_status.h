#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rudi::gateway {

// The standard reason phrase of an HTTP status code (RFC 9110), or "<unknown status code>".
std::string_view reason_phrase(std::uint16_t status);

// "<code> <reason>", as the update failures name a status.
std::string status_text(std::uint16_t status);

}  // namespace rudi::gateway
