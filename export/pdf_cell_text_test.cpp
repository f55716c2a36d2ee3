/*
 * Tests the cell-text functions and the standard-font widths through one real PdfBuilder, whose
 * text_width serves as the MeasureText for every case. Because that builder is a shared static,
 * any fallback font it loads for a character outside Windows-1252 stays loaded for later tests.
 * Each wrapping case checks both the exact lines and that every line passes fits_width, whichever
 * path produced it.
 */
#include "export/pdf_cell_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/pdf_builder.h"

namespace rudi::pdf {
namespace {

using Lines = std::vector<std::string>;

// Built at the first call and shared afterwards. Measuring goes through a const reference, which
// works because text_width is const and the fallback fonts it may create are held mutably.
const PdfBuilder& builder() {
    static const PdfBuilder pdf(595.0, 842.0, false);
    return pdf;
}

// The lambda captures the font by value, so the returned function stays valid after measure
// returns.
MeasureText measure(Font font) {
    return [font](std::string_view text, double size) {
        return builder().text_width(text, size, font);
    };
}

std::string repeat(std::string_view text, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
}

constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Widths are the sum of the glyph widths in thousandths of the size times the size: W is 944, so
// 944 × 10 / 1000 = 9.44 points.
TEST(StandardFontWidths, HelveticaMetricsOfTheDrawnBytes) {
    EXPECT_DOUBLE_EQ(builder().text_width("AED 1250.00", 1000.0, Font::F2), 6003.0);
    EXPECT_DOUBLE_EQ(builder().text_width("W", 10.0, Font::F1), 9.44);
    EXPECT_DOUBLE_EQ(builder().text_width("i", 10.0, Font::F2), 2.78);
    // Euro 556, em dash 1000, O slash 778, degree 400, times 584: one byte each.
    EXPECT_DOUBLE_EQ(
        builder().text_width("\xE2\x82\xAC\xE2\x80\x94\xC3\x98\xC2\xB0\xC3\x97", 1000.0, Font::F1),
        556.0 + 1000.0 + 778.0 + 400.0 + 584.0);
    // A character without a byte is measured in the embedded font that draws it.
    EXPECT_GT(builder().text_width("\xD0\x96", 1000.0, Font::F1), 0.0);
}

struct WrapCase {
    const char* name;
    std::string text;
    std::size_t max_lines;
    Lines lines;
};

// The Indicative item column: 8.2 pt in 147 points, 30 bytes a line by the byte wrap.
TEST(WrapCell, KeepsTheByteWrapWhereItFitsAndBreaksByWidthElsewhere) {
    // Twenty w then twenty v with a blank between: the byte wrap's two lines fit 147 points, so
    // they are returned unchanged.
    const std::string w20 = repeat("w", 20);
    const std::string v20 = repeat("v", 20);
    // Breaking by width: 29 W fit the byte wrap's 30 bytes but not 147 points. At 8.2 pt a W is
    // 7.7408 points; 18 of them take 139.3, but 19 take 147.08, which is not below 147.05.
    const WrapCase cases[] = {
        {"short text", "alpha beta", 3, {"alpha beta"}},
        {"empty text", "", 3, {""}},
        {"two words of the byte wrap, both fitting", w20 + " " + v20, 3, {w20, v20}},
        {"29 narrow letters fit on the byte wrap's line", repeat("x", 29), 3, {repeat("x", 29)}},
        {"wide letters: 18 to a line", repeat("W", 29), 3, {repeat("W", 18), repeat("W", 11)}},
        {"the end beyond the last line is marked",
         repeat("x", 150),
         3,
         {repeat("x", 35), repeat("x", 35), repeat("x", 33) + kEllipsis}},
        {"words past the last line are marked",
         repeat("word ", 40),
         2,
         {repeat("word ", 6) + "word", repeat("word ", 6) + "word" + kEllipsis}},
        {"a character that the byte wrap cuts is kept whole",
         repeat("a", 29) + "\xE2\x82\xAC" + repeat("b", 8),
         3,
         {repeat("a", 29) + "\xE2\x82\xAC" + repeat("b", 2), repeat("b", 6)}},
    };
    for (const WrapCase& c : cases) {
        const Lines lines = wrap_cell(measure(Font::F1), 8.2, c.text, 147.0, 30, c.max_lines);
        EXPECT_EQ(lines, c.lines) << c.name;
        for (const std::string& line : lines) {
            EXPECT_TRUE(fits_width(builder().text_width(line, 8.2, Font::F1), 147.0))
                << c.name << ": " << line;
        }
    }
}

// A word cut to fit its line is never cut in front of a combining mark, so no line starts with
// one: the acute accent U+0301 stays with its letter.
TEST(WrapCell, CutsAWordBetweenCharactersWithTheirMarks) {
    // A single 180-byte word of letters each followed by a mark. cut_points never offers a place
    // in front of a mark, so every cut falls after one.
    const Lines lines = wrap_cell(measure(Font::F1), 8.2, repeat("e\xCC\x81", 60), 147.0, 30, 3);
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("\xCC\x81")) << line;
        EXPECT_TRUE(fits_width(builder().text_width(line, 8.2, Font::F1), 147.0)) << line;
    }
}

TEST(LineCell, UnchangedWhenItFitsElseWrapped) {
    const MeasureText regular = measure(Font::F1);
    // Blanks alone fit and are returned as they are, although breaking by words would have turned
    // them into one empty line.
    EXPECT_EQ(line_cell(regular, 8.0, "  ", 64.0, 3), Lines{"  "});
    EXPECT_EQ(line_cell(regular, 8.0, "Acme", 64.0, 3), Lines{"Acme"});
    EXPECT_EQ(line_cell(regular, 8.0, "Acme Lighting International", 64.0, 3),
              (Lines{"Acme Lighting", "International"}));
    // With max_lines 1, the first line is already the last, so it is cut and ellipsized. Five W at
    // 10 pt take 47.2 points and leave room for the ellipsis in 60; six take 56.64 and do not.
    EXPECT_EQ(line_cell(regular, 10.0, repeat("W", 40), 60.0, 1),
              Lines{repeat("W", 5) + kEllipsis});
}

struct AmountCase {
    const char* name;
    std::string text;
    double size;
    Lines lines;
};

// The Indicative total column: bold 7.5 pt in 45 points.
TEST(AmountCell, SetSmallerUntilItFitsThenWrappedAtFivePoints) {
    // amount_cell tries the proportional size first and then steps down one tenth at a time. For
    // "EUR 31400.00" the natural width is 6559 thousandths × 7.5 = 49.19 points, so floor(75 × 45
    // / 49.19) = 68 and 6.8 pt fits at 44.6 points. A width of 6003 thousandths at 7.5 pt is
    // 45.0225 points, below 45.05, so it counts as fitting.
    const AmountCase cases[] = {
        {"fits", "AED 250.00", 7.5, {"AED 250.00"}},
        {"touches the border by less than half a tenth", "EUR 2469.12", 7.5, {"EUR 2469.12"}},
        {"five digits", "EUR 31400.00", 6.8, {"EUR 31400.00"}},
        {"nine digits", "EUR 999999999.99", 5.1, {"EUR 999999999.99"}},
        {"too wide at five points", "Dirham 123456789012.00", 5.0, {"Dirham", "123456789012.00"}},
    };
    for (const AmountCase& c : cases) {
        const CellText cell = amount_cell(measure(Font::F2), 7.5, c.text, 45.0, 3);
        EXPECT_DOUBLE_EQ(cell.size, c.size) << c.name;
        EXPECT_EQ(cell.lines, c.lines) << c.name;
    }
}

}  // namespace
}  // namespace rudi::pdf
