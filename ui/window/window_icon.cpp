#include "ui/window/window_icon.h"

namespace rudi::ui {

namespace {
constexpr unsigned char pixels[] = {
#include "ui/window/window_icon_rgba.inc"
};
static_assert(sizeof(pixels) == 32 * 32 * 4);
}  // namespace

std::span<const unsigned char> window_icon_rgba() { return pixels; }

}  // namespace rudi::ui
