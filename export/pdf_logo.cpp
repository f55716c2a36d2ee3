/*
 * Serves the embedded logo pixels as a read-only span; the static_assert ties their byte count to
 * width times height times three.
 */
#include "export/pdf_logo.h"

namespace rudi::pdf {
namespace {

constexpr unsigned char kLogoPixels[] = {
#include "export/logo_pixels.inc"
};

static_assert(sizeof(kLogoPixels) == kLogoWidth * kLogoHeight * 3);

}  // namespace

std::span<const unsigned char> logo_pixels() { return kLogoPixels; }

}  // namespace rudi::pdf
