/*
 * Checks the drawn page content of both document types line by line. Each rendered PDF is parsed
 * back by the test reader into per-page lists of lines. These lists are compared with fixture
 * files and with lines rebuilt from the layouts' named constants. The helpers build each kind of
 * line (text, fill, outline and rule) with coordinates at one decimal, so expected lines match the
 * drawn ones exactly. The tests then trace the page flow's y values: the section bar, table header
 * and rows going down the page, and the point where a row no longer fits and moves to the next
 * page.
 */
#include "export/quote_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "export/fixed_number.h"
#include "export/pdf_layouts.h"
#include "export/testing/pdf_reader.h"
#include "export/testing/sample_quotes.h"

namespace rudi::pdf {
namespace {

using testing::parse_pdf;
using testing::ParsedPdf;
using Lines = std::vector<std::string>;

// A fixed date keeps every rendering, and so every expected line and fixture, the same from run to
// run.
constexpr const char* kDate = "2025-03-07";

// A quote with a title and no sections; its code and currency appear in the first lines as "A-17"
// and "AED".
Quote quote_titled(std::string title) {
    Quote quote;
    quote.id = "q1";
    quote.title = std::move(title);
    quote.code = "A-17";
    quote.currency = "AED";
    return quote;
}

// Every row these tests draw has code C1, supplier Acme and a short URL, so what varies is the
// line's position and its own text.
LineItem item(std::string text, double quantity, double price) {
    LineItem line;
    line.code = "C1";
    line.item = std::move(text);
    line.supplier = "Acme";
    line.url = "https://example.com/p";
    line.quantity = quantity;
    line.price = price;
    return line;
}

// EXPECT on the parse error still returns whatever pages were read, so the caller's checks report
// as well.
std::vector<Lines> pages_of(const Quote& quote, DocumentType type) {
    const ParsedPdf parsed = parse_pdf(render_quote_pdf(quote, type, kDate));
    EXPECT_EQ(parsed.error, "");
    return parsed.pages;
}

// Whether this exact line is drawn anywhere on the page.
bool has_line(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The expected lines name the layouts' margin, content width and table columns; the numbers
// left are the page flow's y values and the places that a single line draws.
constexpr double kIndicativeWidth = indicative::kContentRight - kContentLeft;
constexpr double kBoqWidth = boq::kContentRight - kContentLeft;
// The grey of the rules between table columns, in both layouts.
constexpr const char* kColumnRuleColour = "0.860 0.860 0.860";

// A coordinate as the page content writes it.
std::string pt(double value) { return fixed_number(value, 1); }

// A text at (x, y) in a colour and font. The text goes in as given, so callers write PDF escapes
// themselves, such as \( or \205; the size is the string the page writes, such as "8.2".
std::string text_line(const char* colour, const char* font, const char* size, double x, double y,
                      const std::string& text) {
    return std::string("BT ") + colour + " rg /" + font + " " + size + " Tf 1 0 0 1 " + pt(x) +
           " " + pt(y) + " Tm (" + text + ") Tj ET";
}

// A filled rectangle. In PDF's re operator x and y are the lower-left corner, so y is the bottom
// edge: a row starting at 644 with height 18 has y 626.
std::string fill_line(const char* colour, double x, double y, double width, double height) {
    return std::string("q ") + colour + " rg " + pt(x) + " " + pt(y) + " " + pt(width) + " " +
           pt(height) + " re f Q";
}

std::string outline_line(const char* colour, double x, double y, double width, double height) {
    return std::string("q ") + colour + " RG 0.6 w " + pt(x) + " " + pt(y) + " " + pt(width) + " " +
           pt(height) + " re S Q";
}

// A straight stroked line from (x1, y1) to (x2, y2), with the width written as the page writes it.
std::string rule_line(const char* colour, const char* width, double x1, double y1, double x2,
                      double y2) {
    return std::string("q ") + colour + " RG " + width + " w " + pt(x1) + " " + pt(y1) + " m " +
           pt(x2) + " " + pt(y2) + " l S Q";
}

// The page number that the footer draws at the left margin on the footer baseline; the tests
// expect it as each page's last line.
std::string footer_line(int page) {
    return text_line("0.450 0.450 0.450", "F1", "7.5", PdfBuilder::kLeftMargin,
                     PdfBuilder::kFooterBaseline, "RUDI Quote | Page " + std::to_string(page));
}

// The rules between the columns of one row, from its top to its bottom.
Lines column_rules(std::span<const TableColumn> columns, double top, double bottom) {
    Lines lines;
    // Skips the first column, whose rule_x is kContentLeft (the Layouts test checks this), the
    // left side of the row's outline.
    for (const TableColumn& column : columns.subspan(1)) {
        lines.push_back(
            rule_line(kColumnRuleColour, "0.5", column.rule_x, top, column.rule_x, bottom));
    }
    return lines;
}

// Concatenates line groups in order, so fixed lines and generated column rules make one expected
// sequence.
Lines joined(std::initializer_list<Lines> parts) {
    Lines lines;
    for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// Quotes' pages as their fixtures hold them, "page N" before each page's lines: the drawn
// values pinned in one place, while the tests below check the layouts through their names.
// The fit-out quote's ASCII texts all fit their cells, so its pages are line for line those
// of the layouts before texts were measured.
TEST(QuotePdf, QuotePagesMatchTheirFixtures) {
    // Each case pairs a quote and a document type with its fixture file of expected lines.
    const struct {
        Quote quote;
        DocumentType type;
        const char* fixture;
    } cases[] = {
        {test::sample_quote(), DocumentType::IndicativeQuote, "indicative_pages.txt"},
        {test::sample_quote(), DocumentType::BoqAdvice, "boq_pages.txt"},
        {test::ascii_fit_out_quote(), DocumentType::IndicativeQuote,
         "fit_out_indicative_pages.txt"},
        {test::ascii_fit_out_quote(), DocumentType::BoqAdvice, "fit_out_boq_pages.txt"},
    };
    for (const auto& c : cases) {
        std::ifstream file(test::fixture_path(c.fixture), std::ios::binary);
        ASSERT_TRUE(file) << c.fixture;
        // Reads the whole fixture. The text built below ends every line with a newline, the last
        // one too, so the fixture must as well.
        const std::string expected{std::istreambuf_iterator<char>(file), {}};
        std::string pages;
        const std::vector<Lines> drawn = pages_of(c.quote, c.type);
        for (std::size_t page = 0; page < drawn.size(); ++page) {
            pages += "page " + std::to_string(page + 1) + "\n";
            for (const std::string& line : drawn[page]) pages += line + "\n";
        }
        EXPECT_EQ(pages, expected) << c.fixture;
    }
}

// Each table's columns run left to right from the content's left edge, every text right of its
// column's rule and left of the next one's (or of the content's right edge).
TEST(Layouts, TableColumnsRunLeftToRightInsideTheContent) {
    // ASSERT_FALSE inside the lambda ends only the lambda's call, not the whole test.
    const auto check = [](std::span<const TableColumn> columns, double content_right) {
        ASSERT_FALSE(columns.empty());
        EXPECT_EQ(columns.front().rule_x, kContentLeft);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The last column's right bound is the content's right edge.
            const double next = i + 1 < columns.size() ? columns[i + 1].rule_x : content_right;
            EXPECT_LT(columns[i].rule_x, columns[i].header_x) << columns[i].header;
            EXPECT_LT(columns[i].rule_x, columns[i].cell_x) << columns[i].header;
            EXPECT_LT(columns[i].header_x, next) << columns[i].header;
            EXPECT_LT(columns[i].cell_x, next) << columns[i].header;
        }
    };
    check(indicative::kColumns, indicative::kContentRight);
    check(boq::kColumns, boq::kContentRight);
}

TEST(IndicativeQuote, FirstLinesOfVillaA) {
    const std::vector<Lines> pages =
        pages_of(quote_titled("Villa A"), DocumentType::IndicativeQuote);
    ASSERT_GE(pages.size(), 1u);
    // The page opens with a white page-size fill, then the logo scaled to 94 x 23.5, the same 4:1
    // ratio as kLogoWidth 360 to kLogoHeight 90. Next come the document title at 18 pt, the quote
    // title 20 below at 12 pt, a heavy rule at 758 and the first info box.
    const Lines expected{
        fill_line("1.000 1.000 1.000", 0.0, 0.0, kPortraitWidth, kPortraitHeight),
        "q 94.0 0 0 23.5 " + pt(PdfBuilder::kLeftMargin) + " 782.0 cm /Logo Do Q",
        "BT 0.050 0.050 0.050 rg /F2 18.0 Tf 1 0 0 1 146.0 795.0 Tm (Indicative Spec / Costing) "
        "Tj ET",
        "BT 0.280 0.280 0.280 rg /F1 12.0 Tf 1 0 0 1 146.0 775.0 Tm (Villa A) Tj ET",
        rule_line("0.050 0.050 0.050", "1.6", kContentLeft, 758.0, indicative::kContentRight,
                  758.0),
        fill_line("0.970 0.970 0.950", kContentLeft, 710.0, 124.0, 32.0),
        outline_line("0.820 0.820 0.820", kContentLeft, 710.0, 124.0, 32.0),
        "BT 0.340 0.340 0.340 rg /F2 7.0 Tf 1 0 0 1 44.0 730.0 Tm (Quote Code) Tj ET",
    };
    ASSERT_GE(pages[0].size(), expected.size());
    EXPECT_EQ(Lines(pages[0].begin(), pages[0].begin() + 8), expected);
}

TEST(IndicativeQuote, EmptyQuoteIsOnePageWithTheTotalBoxAndDisclaimerAtTheirPlaces) {
    const std::vector<Lines> pages = pages_of(quote_titled("Empty"), DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 1u);
    const Lines& page = pages[0];
    // With no sections the grand total box's top is 640 + 44 = 684, the height where a first
    // section would start; a rule, the one-line disclaimer and the footer follow it.
    const Lines tail{
        text_line("0.340 0.340 0.340", "F2", "7.0", 440.0, 730.0, "Grand Total"),
        text_line("0.050 0.050 0.050", "F2", "9.0", 440.0, 716.0, "AED 0.00"),
        fill_line("0.950 0.950 0.930", 360.0, 640.0, 180.0, 44.0),
        outline_line("0.820 0.820 0.820", 360.0, 640.0, 180.0, 44.0),
        text_line("0.320 0.320 0.320", "F2", "8.0", 374.0, 668.0, "Grand Total"),
        text_line("0.050 0.050 0.050", "F2", "15.0", 374.0, 650.0, "AED 0.00"),
        rule_line("0.720 0.720 0.720", "0.8", kContentLeft, 608.0, indicative::kContentRight,
                  608.0),
        text_line("0.340 0.340 0.340", "F1", "8.0", kContentLeft, 590.0,
                  "This is an indicative specification with costings for discussion and planning "
                  "purposes only. Final formal quotation to be issued separately."),
        footer_line(1),
    };
    ASSERT_GE(page.size(), tail.size());
    // Compares the last tail.size() lines; the cast gives the signed type that iterator arithmetic
    // takes.
    EXPECT_EQ(Lines(page.end() - static_cast<long>(tail.size()), page.end()), tail);
    // The date and the currency are drawn bold on the same 716 baseline as the grand total value
    // at 440.
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", 308.0, 716.0, "2025-03-07")));
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", 176.0, 716.0, "AED")));
}

TEST(IndicativeQuote, SectionAndRowLines) {
    using namespace indicative;
    Quote quote = quote_titled("Villa (B)");
    // The parentheses in the section name must come out escaped, and 2.5 x 100 gives a subtotal
    // and a row total of AED 250.00.
    quote.sections.push_back({"s1", "Kitchen (main)", {item("Tap", 2.5, 100.0)}});
    quote.sections.push_back({"s2", "Empty", {}});
    const std::vector<Lines> pages = pages_of(quote, DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 1u);
    const Lines& page = pages[0];
    // Expected order: the section bar (bottom 666, text 7 above), the table header (bottom 644,
    // text 6 above), the row outline from 644 down to 626, the column rules, then each cell's text
    // 12 below the row's top, at 632.
    const Lines section_and_row = joined(
        {{
             fill_line("0.090 0.110 0.140", kContentLeft, 666.0, kIndicativeWidth, 22.0),
             text_line("1.000 1.000 1.000", "F2", "10.0", 46.0, 673.0, "Kitchen \\(main\\)"),
             text_line("0.910 0.910 0.910", "F2", "8.0", 430.0, 673.0, "Subtotal AED 250.00"),
             fill_line("0.930 0.930 0.910", kContentLeft, 644.0, kIndicativeWidth, 18.0),
             outline_line("0.820 0.820 0.820", kContentLeft, 644.0, kIndicativeWidth, 18.0),
             text_line("0.300 0.300 0.300", "F2", "7.0", kItem.header_x, 650.0, "Item"),
             text_line("0.300 0.300 0.300", "F2", "7.0", kSupplier.header_x, 650.0, "Supplier"),
             text_line("0.300 0.300 0.300", "F2", "7.0", kUrl.header_x, 650.0, "URL"),
             text_line("0.300 0.300 0.300", "F2", "7.0", kQuantity.header_x, 650.0, "Qty"),
             text_line("0.300 0.300 0.300", "F2", "7.0", kPrice.header_x, 650.0, "Price"),
             text_line("0.300 0.300 0.300", "F2", "7.0", kTotal.header_x, 650.0, "Total"),
             outline_line("0.850 0.850 0.850", kContentLeft, 626.0, kIndicativeWidth, 18.0),
         },
         column_rules(indicative::kColumns, 644.0, 626.0),
         {
             text_line("0.050 0.050 0.050", "F1", "8.2", kItem.cell_x, 632.0, "Tap"),
             text_line("0.120 0.120 0.120", "F1", "8.0", kSupplier.cell_x, 632.0, "Acme"),
             text_line("0.180 0.180 0.180", "F1", "7.0", kUrl.cell_x, 632.0,
                       "https://example.com/p"),
             text_line("0.050 0.050 0.050", "F2", "8.0", kQuantity.cell_x, 632.0, "2.50"),
             text_line("0.050 0.050 0.050", "F1", "7.5", kPrice.cell_x, 632.0, "AED 100.00"),
             text_line("0.050 0.050 0.050", "F2", "7.5", kTotal.cell_x, 632.0, "AED 250.00"),
             // The empty section: bar at 626 - 12 = 614, its header, no rows.
             fill_line("0.090 0.110 0.140", kContentLeft, 596.0, kIndicativeWidth, 22.0),
         }});
    // The bar is the anchor, because the lines before it come from the title and info blocks.
    const auto first = std::find(page.begin(), page.end(), section_and_row.front());
    ASSERT_NE(first, page.end());
    ASSERT_GE(page.end() - first, static_cast<long>(section_and_row.size()));
    EXPECT_EQ(Lines(first, first + static_cast<long>(section_and_row.size())), section_and_row);
    // The empty section still draws its bar, and its subtotal text sits 7 above the bar's bottom
    // at 596: 603.
    EXPECT_TRUE(has_line(
        page, text_line("0.910 0.910 0.910", "F2", "8.0", 430.0, 603.0, "Subtotal AED 0.00")));
    // Grand total box after the empty section: 614 - 22 - 18 - 12 = 562, then down by 10.
    EXPECT_TRUE(has_line(page, fill_line("0.950 0.950 0.930", 360.0, 518.0, 180.0, 44.0)));
}

TEST(IndicativeQuote, WrappedCellsSetTheRowHeight) {
    using namespace indicative;
    Quote quote = quote_titled("Rows");
    // The 41 bytes break between the two words onto two lines, the second at 622, 10 below the
    // usual 632, which makes the row 28 high.
    LineItem two_words = item(std::string(20, 'w') + " " + std::string(20, 'v'), 1.0, 1.0);
    LineItem long_url = item("x", 1.0, 1.0);
    // 120 bytes of URL need three lines, making the second row 38 high, from 616 down to 578.
    long_url.url = std::string(120, 'u');
    quote.sections.push_back({"s1", "S", {two_words, long_url}});
    const Lines page = pages_of(quote, DocumentType::IndicativeQuote)[0];
    // Rows start at 684 - 40 = 644: heights 28 then 38.
    EXPECT_TRUE(has_line(
        page, outline_line("0.850 0.850 0.850", kContentLeft, 616.0, kIndicativeWidth, 28.0)));
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F1", "8.2", kItem.cell_x, 622.0,
                                         std::string(20, 'v'))));
    EXPECT_TRUE(has_line(
        page, outline_line("0.850 0.850 0.850", kContentLeft, 578.0, kIndicativeWidth, 38.0)));
    // The byte wrap would drop the last 15 bytes: the lines are measured instead (35 of these
    // letters fit the column) and the third one ends in the ellipsis, byte 0x85.
    EXPECT_TRUE(has_line(page, text_line("0.180 0.180 0.180", "F1", "7.0", kUrl.cell_x, 604.0,
                                         std::string(35, 'u'))));
    EXPECT_TRUE(has_line(page, text_line("0.180 0.180 0.180", "F1", "7.0", kUrl.cell_x, 586.0,
                                         std::string(34, 'u') + "\\205")));
    // No fourth line carries the 15 leftover bytes.
    EXPECT_FALSE(has_line(page, text_line("0.180 0.180 0.180", "F1", "7.0", kUrl.cell_x, 577.0,
                                          std::string(15, 'u'))));
}

TEST(IndicativeQuote, MoneyFormsKeepTheSignAndTheCurrencyText) {
    using namespace indicative;
    Quote quote = quote_titled("Signs");
    // The euro sign has the WinAnsi byte 0x80, which pdf_escape writes as \200.
    quote.currency = "\xE2\x82\xAC";  // the euro sign
    // 0 x -5 is negative zero in IEEE arithmetic, and fixed_number keeps its sign: "-0.00".
    quote.sections.push_back({"s1", "S", {item("neg zero", 0.0, -5.0)}});
    const Lines page = pages_of(quote, DocumentType::IndicativeQuote)[0];
    EXPECT_TRUE(has_line(
        page, text_line("0.050 0.050 0.050", "F2", "7.5", kTotal.cell_x, 632.0, "\\200 -0.00")));
    EXPECT_TRUE(has_line(
        page, text_line("0.050 0.050 0.050", "F1", "7.5", kPrice.cell_x, 632.0, "\\200 -5.00")));

    // With an empty currency the money text starts with its separating blank.
    quote.currency.clear();
    EXPECT_TRUE(
        has_line(pages_of(quote, DocumentType::IndicativeQuote)[0],
                 text_line("0.050 0.050 0.050", "F2", "7.5", kTotal.cell_x, 632.0, " -0.00")));
}

// Rows of height 18 from the section's first row at 644; each needs 38 of room.
TEST(IndicativeQuote, RowsBreakWhereTheArithmeticSays) {
    using namespace indicative;
    Quote quote = quote_titled("Long");
    QuoteSection section{"s1", "Many", {}};
    // 40 rows: 30 fit on page 1 and the remaining 10 go to page 2.
    for (int i = 0; i < 40; ++i) section.items.push_back(item("row " + std::to_string(i), 1, 1));
    quote.sections.push_back(section);
    const std::vector<Lines> pages = pages_of(quote, DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 2u);
    // Row k starts at 644 - 18k; it fits while 644 - 18k - 38 >= 70, so rows 0..29 stay
    // (row 29 at 122) and row 30 (at 104: 104 - 38 = 66) opens page 2 at 760.
    EXPECT_TRUE(has_line(
        pages[0], text_line("0.050 0.050 0.050", "F1", "8.2", kItem.cell_x, 110.0, "row 29")));
    EXPECT_TRUE(has_line(
        pages[1], text_line("0.050 0.050 0.050", "F1", "8.2", kItem.cell_x, 748.0, "row 30")));
    // The footer is each page's last drawn line.
    EXPECT_EQ(pages[0].back(), footer_line(1));
    // The second line of page 2 is already row 30's outline, at 760 - 18 = 742, so no section bar
    // or table header repeats.
    EXPECT_EQ(pages[1][1],
              outline_line("0.850 0.850 0.850", kContentLeft, 742.0, kIndicativeWidth, 18.0));
    EXPECT_EQ(pages[1].back(), footer_line(2));
}

TEST(IndicativeQuote, SectionAtTheFootKeepsItsBarAndMovesItsFirstRow) {
    using namespace indicative;
    // Two sections; the first ends so the second starts at 146: 684 - 40 - 18n - 12 = 146
    // for n = 27 rows.
    Quote quote = quote_titled("Foot");
    QuoteSection first{"s1", "First", {}};
    for (int i = 0; i < 27; ++i) first.items.push_back(item("a", 1, 1));
    quote.sections.push_back(first);
    quote.sections.push_back({"s2", "Second", {item("moved", 1, 1)}});
    const std::vector<Lines> pages = pages_of(quote, DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 2u);
    // The bar (146 - 18 = 128) and the header (146 - 40 = 106) stay on page 1. A row starting at
    // 106 leaves 106 - 38 = 68, below 70, so it opens page 2 and draws at 760 - 12 = 748.
    EXPECT_TRUE(has_line(
        pages[0], fill_line("0.090 0.110 0.140", kContentLeft, 128.0, kIndicativeWidth, 22.0)));
    EXPECT_TRUE(has_line(
        pages[0], fill_line("0.930 0.930 0.910", kContentLeft, 106.0, kIndicativeWidth, 18.0)));
    EXPECT_TRUE(has_line(
        pages[1], text_line("0.050 0.050 0.050", "F1", "8.2", kItem.cell_x, 748.0, "moved")));
}

TEST(BoqAdvice, EmptyQuoteIsOneLandscapePage) {
    using namespace boq;
    const std::vector<Lines> pages = pages_of(quote_titled("Villa A"), DocumentType::BoqAdvice);
    ASSERT_EQ(pages.size(), 1u);
    // A BOQ page with no sections holds only the background, the logo (100 x 25, again 4:1), the
    // title and project lines, a rule, the TOTAL QUANTITY and CATEGORIES boxes showing 0, and the
    // footer; no table is drawn.
    const Lines expected{
        fill_line("1.000 1.000 1.000", 0.0, 0.0, kLandscapeWidth, kLandscapeHeight),
        "q 100.0 0 0 25.0 " + pt(PdfBuilder::kLeftMargin) + " 540.0 cm /Logo Do Q",
        text_line("0.050 0.050 0.050", "F2", "17.0", 154.0, 552.0, "A-17 - Villa A - BOQ Advice"),
        text_line("0.320 0.320 0.320", "F1", "8.5", 154.0, 535.0,
                  "Project: A-17 | Generated: 2025-03-07"),
        rule_line("0.050 0.050 0.050", "1.4", kContentLeft, 520.0, boq::kContentRight, 520.0),
        fill_line("0.970 0.970 0.960", kContentLeft, 490.0, 100.0, 20.0),
        outline_line("0.820 0.820 0.820", kContentLeft, 490.0, 100.0, 20.0),
        text_line("0.350 0.350 0.350", "F1", "6.5", kCode.cell_x, 497.0, "TOTAL QUANTITY"),
        text_line("0.050 0.050 0.050", "F2", "9.0", 108.0, 497.0, "0"),
        fill_line("0.970 0.970 0.960", 144.0, 490.0, 88.0, 20.0),
        outline_line("0.820 0.820 0.820", 144.0, 490.0, 88.0, 20.0),
        text_line("0.350 0.350 0.350", "F1", "6.5", 150.0, 497.0, "CATEGORIES"),
        text_line("0.050 0.050 0.050", "F2", "9.0", 216.0, 497.0, "0"),
        footer_line(1),
    };
    // Compared whole, so any extra line on the page fails the test.
    EXPECT_EQ(pages[0], expected);
}

TEST(BoqAdvice, SectionAndRowLines) {
    using namespace boq;
    Quote quote = quote_titled("B");
    // Two 40-byte words wrap into two description lines, making that row 26 high instead of 18,
    // and its emptied code and supplier show "-".
    LineItem blank = item(std::string(40, 'd') + " " + std::string(40, 'e'), 3.5, 9.0);
    blank.code = "";
    blank.supplier = "";
    // Quantities 2.5 and 3.5 print with no decimals as 2 and 4, the ties going to the even digit,
    // and the section shows 6 units.
    quote.sections.push_back({"s1", "Lights", {item("Lamp", 2.5, 1.0), blank}});
    quote.sections.push_back({"s2", "One", {item("Single", 1.0, 1.0)}});
    const Lines page = pages_of(quote, DocumentType::BoqAdvice)[0];
    // Rows advance from the header's bottom at 439: 439 - 18 = 421, then 421 - 26 = 395. Each
    // row's text sits 12 below its top, and a wrapped line sits 9 further down.
    const Lines section_and_rows = joined(
        {{
             fill_line("0.120 0.120 0.120", kContentLeft, 456.0, kBoqWidth, 20.0),
             text_line("1.000 1.000 1.000", "F2", "9.5", 44.0, 463.0, "Lights"),
             text_line("0.880 0.880 0.880", "F1", "7.5", 752.0, 463.0, "6 units"),
             fill_line("0.930 0.930 0.930", kContentLeft, 439.0, kBoqWidth, 17.0),
             outline_line("0.820 0.820 0.820", kContentLeft, 439.0, kBoqWidth, 17.0),
             text_line("0.160 0.160 0.160", "F2", "6.7", kCode.header_x, 445.0, "CODE"),
             text_line("0.160 0.160 0.160", "F2", "6.7", kBrand.header_x, 445.0, "BRAND"),
             text_line("0.160 0.160 0.160", "F2", "6.7", kOrderCode.header_x, 445.0, "ORDER CODE"),
             text_line("0.160 0.160 0.160", "F2", "6.7", kDescription.header_x, 445.0,
                       "DESCRIPTION"),
             text_line("0.160 0.160 0.160", "F2", "6.7", kQuantity.header_x, 445.0, "QTY"),
             outline_line("0.840 0.840 0.840", kContentLeft, 421.0, kBoqWidth, 18.0),
         },
         column_rules(boq::kColumns, 439.0, 421.0),
         {
             text_line("0.050 0.050 0.050", "F2", "7.4", kCode.cell_x, 427.0, "C1"),
             text_line("0.080 0.080 0.080", "F1", "7.2", kBrand.cell_x, 427.0, "Acme"),
             text_line("0.080 0.080 0.080", "F1", "7.2", kOrderCode.cell_x, 427.0, "-"),
             text_line("0.050 0.050 0.050", "F1", "7.2", kDescription.cell_x, 427.0, "Lamp"),
             text_line("0.050 0.050 0.050", "F2", "7.5", kQuantity.cell_x, 427.0, "2"),
             outline_line("0.840 0.840 0.840", kContentLeft, 395.0, kBoqWidth, 26.0),
         },
         column_rules(boq::kColumns, 421.0, 395.0),
         {
             text_line("0.050 0.050 0.050", "F2", "7.4", kCode.cell_x, 409.0, "-"),
             text_line("0.080 0.080 0.080", "F1", "7.2", kBrand.cell_x, 409.0, "-"),
             text_line("0.080 0.080 0.080", "F1", "7.2", kOrderCode.cell_x, 409.0, "-"),
             text_line("0.050 0.050 0.050", "F1", "7.2", kDescription.cell_x, 409.0,
                       std::string(40, 'd')),
             text_line("0.050 0.050 0.050", "F1", "7.2", kDescription.cell_x, 400.0,
                       std::string(40, 'e')),
             text_line("0.050 0.050 0.050", "F2", "7.5", kQuantity.cell_x, 409.0, "4"),
             // Next section at 395 - 10 = 385.
             fill_line("0.120 0.120 0.120", kContentLeft, 367.0, kBoqWidth, 20.0),
             text_line("1.000 1.000 1.000", "F2", "9.5", 44.0, 374.0, "One"),
             text_line("0.880 0.880 0.880", "F1", "7.5", 752.0, 374.0, "1 units"),
         }});
    const auto first = std::find(page.begin(), page.end(), section_and_rows.front());
    ASSERT_NE(first, page.end());
    ASSERT_GE(page.end() - first, static_cast<long>(section_and_rows.size()));
    EXPECT_EQ(Lines(first, first + static_cast<long>(section_and_rows.size())), section_and_rows);
    // The summary boxes show a total quantity of 2.5 + 3.5 + 1 = 7 and 2 categories.
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", 108.0, 497.0, "7")));
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", 216.0, 497.0, "2")));
}

TEST(BoqAdvice, BlankTextsAreDrawnUnchangedAndOnlyEmptyOnesShowADash) {
    using namespace boq;
    Quote quote = quote_titled("Blanks");
    // Quantity -0.4 rounds to zero with no decimals and keeps its sign: "-0". The code and
    // supplier are blank but not empty, so they are drawn as given.
    LineItem blanks = item("", -0.4, 1.0);
    blanks.code = "  ";
    blanks.supplier = " ";
    quote.sections.push_back({"s1", "", {blanks}});
    const Lines page = pages_of(quote, DocumentType::BoqAdvice)[0];
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F2", "7.4", kCode.cell_x, 427.0, "  ")));
    EXPECT_TRUE(
        has_line(page, text_line("0.080 0.080 0.080", "F1", "7.2", kBrand.cell_x, 427.0, " ")));
    // The empty description, and below it the empty section title, are drawn as empty strings.
    EXPECT_TRUE(has_line(
        page, text_line("0.050 0.050 0.050", "F1", "7.2", kDescription.cell_x, 427.0, "")));
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F2", "7.5", kQuantity.cell_x, 427.0, "-0")));
    EXPECT_TRUE(has_line(page, text_line("1.000 1.000 1.000", "F2", "9.5", 44.0, 463.0, "")));
}

TEST(BoqAdvice, SectionAtTheFootKeepsItsBarAndMovesItsFirstRow) {
    using namespace boq;
    // The third section starts at 130: 474 - 35 - (4 x 18 + 7 x 26) - 10 = 175 after the
    // first, 175 - 35 - 10 = 130 after the empty second.
    Quote quote = quote_titled("Foot");
    QuoteSection first{"s1", "First", {}};
    for (int i = 0; i < 4; ++i) first.items.push_back(item("a", 1, 1));
    for (int i = 0; i < 7; ++i) {
        first.items.push_back(item(std::string(40, 'd') + " " + std::string(40, 'e'), 1, 1));
    }
    quote.sections.push_back(first);
    quote.sections.push_back({"s2", "Empty", {}});
    quote.sections.push_back({"s3", "Third", {item("moved", 1, 1)}});
    const std::vector<Lines> pages = pages_of(quote, DocumentType::BoqAdvice);
    ASSERT_EQ(pages.size(), 2u);
    // The bar at 130 - 18 = 112 and the header at 130 - 35 = 95 stay on page 1. An 18-high row
    // from 95 leaves 95 - 38 = 57, below 70, so it moves to page 2 and draws at 540 - 12 = 528.
    EXPECT_TRUE(
        has_line(pages[0], fill_line("0.120 0.120 0.120", kContentLeft, 112.0, kBoqWidth, 20.0)));
    EXPECT_TRUE(
        has_line(pages[0], fill_line("0.930 0.930 0.930", kContentLeft, 95.0, kBoqWidth, 17.0)));
    EXPECT_TRUE(has_line(pages[1], text_line("0.050 0.050 0.050", "F1", "7.2", kDescription.cell_x,
                                             528.0, "moved")));
    // Page 2 also ends with its own footer.
    EXPECT_EQ(pages[1].back(), footer_line(2));
}

}  // namespace
}  // namespace rudi::pdf
