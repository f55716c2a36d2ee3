/*
 * Checks PdfBuilder by finishing each document and parsing the bytes back with parse_pdf, so every
 * test sees the exact operator lines of each page, the numbered objects and their byte offsets.
 * The helpers give the white background line that opens every page and the footer line that closes
 * it. Together the tests pin the text formatting, the object order with and without an embedded
 * font, and the rule by which ensure_space starts a page and moves the cursor to the top.
 */
#include "export/pdf_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/pdf_logo.h"
#include "export/testing/pdf_reader.h"

namespace rudi::pdf {
namespace {

using testing::parse_pdf;
using testing::ParsedPdf;

// The background fills the whole media box, so the two constants differ only in the order of width
// and height.
constexpr const char* kPortraitBackground = "q 1.000 1.000 1.000 rg 0.0 0.0 595.0 842.0 re f Q";
constexpr const char* kLandscapeBackground = "q 1.000 1.000 1.000 rg 0.0 0.0 842.0 595.0 re f Q";

// The last line of every page: grey 0.45, F1 at 7.5 pt, its baseline at kLeftMargin and
// kFooterBaseline, carrying the one-based page number.
std::string footer_line(int page) {
    return "BT 0.450 0.450 0.450 rg /F1 7.5 Tf 1 0 0 1 36.0 28.0 Tm (RUDI Quote | Page " +
           std::to_string(page) + ") Tj ET";
}

// A parse error is recorded as a test failure, but the parse is still returned so the caller's
// later checks run and report too.
ParsedPdf finish(PdfBuilder& pdf) {
    const ParsedPdf parsed = parse_pdf(pdf.finish_document());
    EXPECT_EQ(parsed.error, "");
    return parsed;
}

// Pins the format of each operator: coordinates and sizes to one decimal, colours to three, a
// stroke width of 0.6 for stroke_rect, and each call as exactly one line between the background
// and the footer.
TEST(PdfBuilder, EveryOperationWritesItsOneLine) {
    PdfBuilder pdf(595.0, 842.0, false);
    pdf.fill_rect(36.0, 710.0, 124.0, 32.0, {0.97, 0.97, 0.95});
    pdf.stroke_rect(36.0, 710.0, 124.0, 32.0, grey(0.82));
    pdf.draw_line(36.0, 758.0, 559.0, 758.0, 1.6, grey(0.05));
    // The expected line shows draw_text escaping "(", ")" and the backslash with a backslash, and
    // writing a character that Windows-1252 holds as one octal-escaped byte.
    pdf.draw_text("Caf\xC3\xA9 (old) \\ new", 43.0, 672.0, 8.2, Font::F1, grey(0.05));
    // Coordinates are written as formatted, not clamped: -1.25 comes out as -1.2 and -0.0 keeps
    // its sign.
    pdf.draw_text("Bold", -1.25, -0.0, 10.0, Font::F2, kWhite);
    pdf.draw_logo(782.0, 94.0, 23.5);
    const ParsedPdf parsed = finish(pdf);
    // ASSERT rather than EXPECT, because indexing pages[0] of an empty result would be undefined.
    ASSERT_EQ(parsed.pages.size(), 1u);
    const std::vector<std::string> expected{
        kPortraitBackground,
        "q 0.970 0.970 0.950 rg 36.0 710.0 124.0 32.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 36.0 710.0 124.0 32.0 re S Q",
        "q 0.050 0.050 0.050 RG 1.6 w 36.0 758.0 m 559.0 758.0 l S Q",
        "BT 0.050 0.050 0.050 rg /F1 8.2 Tf 1 0 0 1 43.0 672.0 Tm (Caf\\351 \\(old\\) \\\\ new) Tj "
        "ET",
        "BT 1.000 1.000 1.000 rg /F2 10.0 Tf 1 0 0 1 -1.2 -0.0 Tm (Bold) Tj ET",
        "q 94.0 0 0 23.5 36.0 782.0 cm /Logo Do Q",
        footer_line(1),
    };
    EXPECT_EQ(parsed.pages[0], expected);
}

// The six objects of an embedded font follow the logo, and every page names it F3.
TEST(PdfBuilder, CharactersOutsideWindows1252EmbedAFontAfterTheLogo) {
    // A character with no Windows-1252 byte makes the document gain six objects, 8 to 13, after
    // the logo at 7. The Type0 font at 8 refers to its descendant at 9 and its ToUnicode map at
    // 12.
    PdfBuilder pdf(595.0, 842.0, false);
    pdf.draw_text("\xD0\x96 1", 43.0, 672.0, 8.0, Font::F1, grey(0.05));
    const ParsedPdf parsed = finish(pdf);
    ASSERT_EQ(parsed.offsets.size(), 13u);
    EXPECT_NE(parsed.bodies.at(3).find("/F1 5 0 R /F2 6 0 R /F3 8 0 R >>"), std::string::npos);
    EXPECT_TRUE(parsed.bodies.at(8).starts_with("<< /Type /Font /Subtype /Type0 /BaseFont /"));
    EXPECT_NE(parsed.bodies.at(8).find("/Encoding /Identity-H /DescendantFonts [9 0 R] "
                                       "/ToUnicode 12 0 R >>"),
              std::string::npos);
    // The first glyph drawn from an embedded font gets code 1 (code 0 is .notdef), and the
    // ToUnicode map turns it back into the character.
    EXPECT_NE(parsed.bodies.at(12).find("<0001> <0416>"), std::string::npos);
    ASSERT_EQ(parsed.pages.size(), 1u);
    // A shaped run writes its position with two decimals and shows its glyph codes as hexadecimal
    // inside an array. Only the start is checked because the line goes on after the first glyph.
    EXPECT_TRUE(
        parsed.pages[0][1].starts_with("BT 0.050 0.050 0.050 rg /F3 8.0 Tf 1 0 0 1 43.00 "
                                       "672.00 Tm [<0001>"))
        << parsed.pages[0][1];
}

// Even a page with nothing drawn gets seven objects: catalog, page tree, page, content, the two
// standard fonts and the logo.
TEST(PdfBuilder, OnePageDocumentHasSevenObjects) {
    PdfBuilder pdf(595.0, 842.0, false);
    const std::string file = pdf.finish_document();
    const ParsedPdf parsed = parse_pdf(file);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.offsets.size(), 7u);
    // The xref counts eight entries because the free object 0 comes before the seven objects; the
    // trailer's /Size matches.
    EXPECT_NE(file.find("xref\n0 8\n"), std::string::npos);
    EXPECT_NE(file.find("trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n"), std::string::npos);
    EXPECT_EQ(parsed.offsets[0], 9u);   // right after "%PDF-1.4\n"
    // 58 = 9 + 49, where 49 is the 8 bytes of "1 0 obj\n", the 33-byte catalog body, and 8 more
    // that close the object.
    EXPECT_EQ(parsed.offsets[1], 58u);  // the catalog object takes 49 bytes
    EXPECT_EQ(parsed.bodies.at(1), "<< /Type /Catalog /Pages 2 0 R >>");
    EXPECT_EQ(parsed.bodies.at(2), "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    EXPECT_EQ(parsed.bodies.at(3),
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 "
              "5 0 R /F2 6 0 R >> /XObject << /Logo 7 0 R >> >> /Contents 4 0 R >>");
    // Each content line ends in a newline and /Length counts them all; the extra newline before
    // "endstream" is not counted.
    const std::string content = std::string(kPortraitBackground) + "\n" + footer_line(1) + "\n";
    EXPECT_EQ(parsed.bodies.at(4), "<< /Length " + std::to_string(content.size()) +
                                       " >>\nstream\n" + content + "\nendstream");
    EXPECT_EQ(parsed.bodies.at(5),
              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    EXPECT_EQ(parsed.bodies.at(6),
              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding "
              "/WinAnsiEncoding >>");
    // The logo is stored raw: 360 × 90 pixels × 3 bytes of RGB = 97200, so logo_pixels must hold
    // exactly that many bytes for /Length to be right.
    const std::string& image = parsed.bodies.at(7);
    const std::string image_head =
        "<< /Type /XObject /Subtype /Image /Width 360 /Height 90 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 97200 >>\nstream\n";
    ASSERT_TRUE(image.starts_with(image_head));
    const std::span<const unsigned char> logo = logo_pixels();
    EXPECT_EQ(image.substr(image_head.size(), logo.size()),
              std::string(reinterpret_cast<const char*>(logo.data()), logo.size()));
    EXPECT_TRUE(image.ends_with("\nendstream"));
    EXPECT_TRUE(file.starts_with("%PDF-1.4\n1 0 obj\n"));
    EXPECT_TRUE(file.ends_with("\n%%EOF\n"));
}

// One page break in landscape gives nine objects. Each page object is followed by its content
// stream (3 and 4, 5 and 6), and the fonts and logo are numbered after all the pages.
TEST(PdfBuilder, TwoPagesNumberObjectsAroundThePages) {
    PdfBuilder pdf(842.0, 595.0, true);
    pdf.set_y(100.0);
    pdf.ensure_space(40.0);
    const std::string file = pdf.finish_document();
    const ParsedPdf parsed = parse_pdf(file);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.offsets.size(), 9u);
    EXPECT_NE(file.find("xref\n0 10\n"), std::string::npos);
    EXPECT_NE(file.find("<< /Size 10 /Root 1 0 R >>"), std::string::npos);
    EXPECT_EQ(parsed.bodies.at(2), "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    for (const int page : {3, 5}) {
        EXPECT_EQ(parsed.bodies.at(page),
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources << /Font << "
                  "/F1 7 0 R /F2 8 0 R >> /XObject << /Logo 9 0 R >> >> /Contents " +
                      std::to_string(page + 1) + " 0 R >>");
    }
    EXPECT_TRUE(parsed.bodies.at(9).starts_with("<< /Type /XObject /Subtype /Image"));
    ASSERT_EQ(parsed.pages.size(), 2u);
    EXPECT_EQ(parsed.pages[0], (std::vector<std::string>{kLandscapeBackground, footer_line(1)}));
    EXPECT_EQ(parsed.pages[1], (std::vector<std::string>{kLandscapeBackground, footer_line(2)}));
}

// One ensure_space call: the cursor it starts from, the room asked for, and whether a new page
// must result.
struct BreakCase {
    const char* name;
    bool landscape;
    double y;
    double room;
    bool breaks;
};

// A page breaks only when y − room is below kBreakLimit (70); exactly 70 stays. A break sets y to
// the top for the orientation (760 or 540) and raises page_number.
TEST(PdfBuilder, EnsureSpaceBreaksOnlyBelowTheLimit) {
    const BreakCase cases[] = {
        {"130 - 60 = 70 is not below 70", false, 130.0, 60.0, false},
        {"130 - 60.5 is below 70", false, 130.0, 60.5, true},
        {"a row of 18 at 130 needs 38", false, 130.0, 38.0, false},
        {"a row of 18 at 100 needs 38", false, 100.0, 38.0, true},
        {"section bar at 146 needs 74", false, 146.0, 74.0, false},
        {"landscape breaks to 540", true, 80.0, 20.0, true},
        {"cursor never set", false, 0.0, 1.0, true},
    };
    for (const BreakCase& c : cases) {
        PdfBuilder pdf(c.landscape ? 842.0 : 595.0, c.landscape ? 595.0 : 842.0, c.landscape);
        pdf.set_y(c.y);
        pdf.ensure_space(c.room);
        const double top = c.landscape ? 540.0 : 760.0;
        // Exact comparison of doubles works here because a break assigns the top constant and no
        // break leaves y unchanged.
        EXPECT_EQ(pdf.y(), c.breaks ? top : c.y) << c.name;
        EXPECT_EQ(pdf.page_number(), c.breaks ? 2u : 1u) << c.name;
    }
}

// draw_text does not move the cursor; only set_y and a break do. The first page holds background,
// "first" and its footer (three lines). The set_y(90) with room 30 gives 60 < 70, so a third page
// is started that stays blank except for background and footer.
TEST(PdfBuilder, BrokenPageEndsWithItsFooterAndTheNextStartsWhite) {
    PdfBuilder pdf(595.0, 842.0, false);
    pdf.set_y(100.0);
    pdf.draw_text("first", 36.0, 90.0, 8.0, Font::F1, grey(0.05));
    pdf.ensure_space(40.0);
    pdf.draw_text("second", 36.0, 740.0, 8.0, Font::F1, grey(0.05));
    pdf.set_y(90.0);
    pdf.ensure_space(30.0);
    const ParsedPdf parsed = finish(pdf);
    ASSERT_EQ(parsed.pages.size(), 3u);
    EXPECT_EQ(parsed.pages[0].size(), 3u);
    EXPECT_EQ(parsed.pages[0].back(), footer_line(1));
    EXPECT_EQ(parsed.pages[1].front(), kPortraitBackground);
    EXPECT_EQ(parsed.pages[1].back(), footer_line(2));
    EXPECT_EQ(parsed.pages[2], (std::vector<std::string>{kPortraitBackground, footer_line(3)}));
}

}  // namespace
}  // namespace rudi::pdf
