#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

#include "base/result.h"

namespace rudi {

// Compared field by field: major first, then minor, then patch.
struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    auto operator<=>(const Version&) const = default;
};

// Any version text, such as an update manifest's or the one a caller reports: the first three
// "."-separated parts, each an optional "+" and one or more digits up to 2^32 - 1; a missing or
// malformed part is 0. Never fails.
Version parse_version(std::string_view text);

// The program's own version: exactly "major.minor.patch", each a decimal number up to
// 2^32 - 1; anything else fails with "invalid version <text>".
Result<Version> parse_release_version(std::string_view text);

}  // namespace rudi
