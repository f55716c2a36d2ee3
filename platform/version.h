#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace rudi::gateway {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    auto operator<=>(const Version&) const = default;
};

// The first three "."-separated parts, each an optional "+" and one or more digits up to
// 2^32 - 1; a missing or malformed part is 0. Never fails.
Version parse_version(std::string_view text);

}  // namespace rudi::gateway
