#pragma once

#include <cstdint>
#include <optional>

#include "export/pdf_builder.h"

namespace rudi::pdf {

// The byte that /WinAnsiEncoding (Windows-1252) gives the character, when it has one.
std::optional<unsigned char> win_ansi_code(char32_t c);

// The advance of a WinAnsi byte in Helvetica (F1) or Helvetica-Bold (F2), in thousandths of the
// font size: Adobe's published metrics, which every reader uses for these unembedded fonts.
std::uint16_t standard_advance(Font font, unsigned char code);

}  // namespace rudi::pdf
