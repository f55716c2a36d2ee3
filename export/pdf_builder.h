#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rudi::pdf {

// An RGB colour, each component from 0 to 1.
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

constexpr Rgb grey(double level) { return {level, level, level}; }
constexpr Rgb kWhite{1.0, 1.0, 1.0};

// The two standard fonts every page references: F1 Helvetica, F2 Helvetica-Bold.
enum class Font { F1, F2 };

class FallbackFonts;

// Builds one PDF 1.4 document in memory: each drawing call appends one operator line to the
// current page, ensure_space starts a new page when the cursor runs too low, and
// finish_document serialises everything into the file's bytes.
class PdfBuilder {
  public:
    static constexpr double kLeftMargin = 36.0;
    static constexpr double kBreakLimit = 70.0;
    static constexpr double kTopPortrait = 760.0;
    static constexpr double kTopLandscape = 540.0;
    static constexpr double kFooterBaseline = 28.0;

    PdfBuilder(double page_width, double page_height, bool landscape);
    ~PdfBuilder();
    PdfBuilder(const PdfBuilder&) = delete;
    PdfBuilder& operator=(const PdfBuilder&) = delete;

    void fill_rect(double x, double y, double width, double height, Rgb colour);
    void stroke_rect(double x, double y, double width, double height, Rgb colour);
    void draw_line(double x1, double y1, double x2, double y2, double line_width, Rgb colour);
    // The characters of Windows-1252 drawn in the standard font, every other one from an
    // embedded font that has it (U+FFFD's glyph, or "?", when none has); never cut.
    void draw_text(std::string_view text, double x, double y, double size, Font font, Rgb colour);
    // draw_text of each line, line k with its baseline at y - k × step.
    void draw_lines(const std::vector<std::string>& lines, double x, double y, double step,
                    double size, Font font, Rgb colour);
    // How far the text drawn by draw_text advances, in points.
    double text_width(std::string_view text, double size, Font font) const;
    // The logo with its lower-left corner at (left margin, y).
    void draw_logo(double y, double width, double height);
    void draw_footer();

    // Starts the next page when fewer than `room` points remain above the break limit.
    void ensure_space(double room);

    double y() const { return y_; }
    void set_y(double y) { y_ = y; }
    std::uint64_t page_number() const { return page_number_; }

    // Puts the footer on the last page and returns the complete file; call it once, last.
    std::string finish_document();

  private:
    void paint_background();
    FallbackFonts& fallback_fonts() const;

    std::vector<std::string> pages_;
    std::string content_;
    double y_ = 0.0;
    std::uint64_t page_number_ = 1;
    double page_width_;
    double page_height_;
    bool landscape_;
    // Made at the first character that the standard fonts lack; measuring needs it too.
    mutable std::unique_ptr<FallbackFonts> fallback_fonts_;
};

}  // namespace rudi::pdf
