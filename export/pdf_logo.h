#pragma once

#include <cstddef>
#include <span>

namespace rudi::pdf {

constexpr std::size_t kLogoWidth = 360;
constexpr std::size_t kLogoHeight = 90;

// The logo's raw pixels: 8-bit RGB, rows from the top, 97,200 bytes.
std::span<const unsigned char> logo_pixels();

}  // namespace rudi::pdf
