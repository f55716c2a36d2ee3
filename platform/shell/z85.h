#pragma once

#include <span>
#include <string>

namespace rudi::shell {

// ZeroMQ Base-85 (Z85): every 4 bytes become 5 characters, most significant first.
// The length of `bytes` must be a multiple of 4.
std::string z85_encode(std::span<const unsigned char> bytes);

}  // namespace rudi::shell
