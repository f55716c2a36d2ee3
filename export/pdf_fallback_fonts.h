#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/pdf_builder.h"

namespace rudi::pdf {

// One glyph of an embedded font, in thousandths of the font size: its code in the content, the
// advance shaping gave it, the advance the font declares (the reader's), and its offset.
struct PlacedGlyph {
    std::uint16_t code;
    double advance;
    double declared_advance;
    double x_offset;
    double y_offset;
};

// A piece of a drawn line in one font, in the order it is drawn from left to right: the
// standard font's WinAnsi bytes, or the glyphs of embedded font `font`.
struct TextRun {
    static constexpr std::size_t kStandard = static_cast<std::size_t>(-1);
    std::size_t font = kStandard;
    std::string bytes;
    std::vector<PlacedGlyph> glyphs;
    double width = 0.0;  // thousandths of the font size
};

// The fonts that draw what the standard fonts cannot: each character without a WinAnsi byte
// comes from an installed font that has it (fontconfig), shaped with HarfBuzz, right-to-left
// runs put in visual order by the Unicode bidirectional algorithm (FriBidi). The glyphs used
// are embedded at the end as subsets (HarfBuzz's subsetter), with a ToUnicode map.
class FallbackFonts {
  public:
    FallbackFonts();
    ~FallbackFonts();
    FallbackFonts(const FallbackFonts&) = delete;
    FallbackFonts& operator=(const FallbackFonts&) = delete;

    // The runs of one line of text in the standard font `font` and the fonts it falls back on.
    std::vector<TextRun> layout(std::string_view text, Font font);

    // How many fonts have been used; their resource names are F3, F4, ...
    std::size_t font_count() const;

    // The PDF objects of every used font, numbered from `first` on: six per font, the first of
    // them the font that the resource name refers to.
    std::vector<std::string> objects(std::size_t first) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace rudi::pdf
