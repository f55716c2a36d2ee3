#pragma once

#include <span>

namespace rudi::ui {

// The default window icon: 32 x 32 pixels, RGBA, rows top to bottom (4,096 bytes); raw, so it
// needs no decoding at start.
std::span<const unsigned char> window_icon_rgba();

}  // namespace rudi::ui
