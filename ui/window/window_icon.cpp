/*
 * Compiles the icon's raw RGBA bytes in; the build fails unless they fill exactly 32 x 32 pixels.
 */
#include "ui/window/window_icon.h"

namespace rudi::ui {

namespace {
constexpr unsigned char kPixels[] = {
#include "ui/window/window_icon_rgba.inc"
};
static_assert(sizeof(kPixels) == 32 * 32 * 4);
}  // namespace

std::span<const unsigned char> window_icon_rgba() { return kPixels; }

}  // namespace rudi::ui
