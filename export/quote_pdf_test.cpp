#include "export/quote_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/pdf_test_reader.h"

namespace rudi::pdf {
namespace {

using testing::parse_pdf;
using testing::ParsedPdf;
using Lines = std::vector<std::string>;

constexpr const char* kDate = "2025-03-07";

Quote quote_titled(std::string title) {
    Quote quote;
    quote.id = "q1";
    quote.title = std::move(title);
    quote.code = "A-17";
    quote.currency = "AED";
    return quote;
}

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

std::vector<Lines> pages_of(const Quote& quote, DocumentType type) {
    const ParsedPdf parsed = parse_pdf(render_quote_pdf(quote, type, kDate));
    EXPECT_EQ(parsed.error, "");
    return parsed.pages;
}

bool has_line(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string text_line(const char* colour, const char* font, const char* size, const char* x,
                      const char* y, const std::string& text) {
    return std::string("BT ") + colour + " rg /" + font + " " + size + " Tf 1 0 0 1 " + x + " " +
           y + " Tm (" + text + ") Tj ET";
}

TEST(IndicativeQuote, FirstLinesOfVillaA) {
    const std::vector<Lines> pages =
        pages_of(quote_titled("Villa A"), DocumentType::IndicativeQuote);
    ASSERT_GE(pages.size(), 1u);
    const Lines expected{
        "q 1.000 1.000 1.000 rg 0.0 0.0 595.0 842.0 re f Q",
        "q 94.0 0 0 23.5 36.0 782.0 cm /Logo Do Q",
        "BT 0.050 0.050 0.050 rg /F2 18.0 Tf 1 0 0 1 146.0 795.0 Tm (Indicative Spec / Costing) "
        "Tj ET",
        "BT 0.280 0.280 0.280 rg /F1 12.0 Tf 1 0 0 1 146.0 775.0 Tm (Villa A) Tj ET",
        "q 0.050 0.050 0.050 RG 1.6 w 36.0 758.0 m 559.0 758.0 l S Q",
        "q 0.970 0.970 0.950 rg 36.0 710.0 124.0 32.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 36.0 710.0 124.0 32.0 re S Q",
        "BT 0.340 0.340 0.340 rg /F2 7.0 Tf 1 0 0 1 44.0 730.0 Tm (Quote Code) Tj ET",
    };
    ASSERT_GE(pages[0].size(), expected.size());
    EXPECT_EQ(Lines(pages[0].begin(), pages[0].begin() + 8), expected);
}

TEST(IndicativeQuote, EmptyQuoteIsOnePageWithTheTotalBoxAndDisclaimerAtTheirPlaces) {
    const std::vector<Lines> pages = pages_of(quote_titled("Empty"), DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 1u);
    const Lines& page = pages[0];
    const Lines tail{
        text_line("0.340 0.340 0.340", "F2", "7.0", "440.0", "730.0", "Grand Total"),
        text_line("0.050 0.050 0.050", "F2", "9.0", "440.0", "716.0", "AED 0.00"),
        "q 0.950 0.950 0.930 rg 360.0 640.0 180.0 44.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 360.0 640.0 180.0 44.0 re S Q",
        text_line("0.320 0.320 0.320", "F2", "8.0", "374.0", "668.0", "Grand Total"),
        text_line("0.050 0.050 0.050", "F2", "15.0", "374.0", "650.0", "AED 0.00"),
        "q 0.720 0.720 0.720 RG 0.8 w 36.0 608.0 m 559.0 608.0 l S Q",
        text_line("0.340 0.340 0.340", "F1", "8.0", "36.0", "590.0",
                  "This is an indicative specification with costings for discussion and planning "
                  "purposes only. Final formal quotation to be issued separately."),
        "BT 0.450 0.450 0.450 rg /F1 7.5 Tf 1 0 0 1 36.0 28.0 Tm (RUDI Quote | Page 1) Tj ET",
    };
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(Lines(page.end() - static_cast<long>(tail.size()), page.end()), tail);
    EXPECT_TRUE(has_line(
        page, text_line("0.050 0.050 0.050", "F2", "9.0", "308.0", "716.0", "2025-03-07")));
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", "176.0", "716.0", "AED")));
}

TEST(IndicativeQuote, SectionAndRowLines) {
    Quote quote = quote_titled("Villa (B)");
    quote.sections.push_back({"s1", "Kitchen (main)", {item("Tap", 2.5, 100.0)}});
    quote.sections.push_back({"s2", "Empty", {}});
    const std::vector<Lines> pages = pages_of(quote, DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 1u);
    const Lines& page = pages[0];
    const Lines section_and_row{
        "q 0.090 0.110 0.140 rg 36.0 666.0 523.0 22.0 re f Q",
        text_line("1.000 1.000 1.000", "F2", "10.0", "46.0", "673.0", "Kitchen \\(main\\)"),
        text_line("0.910 0.910 0.910", "F2", "8.0", "430.0", "673.0", "Subtotal AED 250.00"),
        "q 0.930 0.930 0.910 rg 36.0 644.0 523.0 18.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 36.0 644.0 523.0 18.0 re S Q",
        text_line("0.300 0.300 0.300", "F2", "7.0", "43.0", "650.0", "Item"),
        text_line("0.300 0.300 0.300", "F2", "7.0", "198.0", "650.0", "Supplier"),
        text_line("0.300 0.300 0.300", "F2", "7.0", "268.0", "650.0", "URL"),
        text_line("0.300 0.300 0.300", "F2", "7.0", "416.0", "650.0", "Qty"),
        text_line("0.300 0.300 0.300", "F2", "7.0", "456.0", "650.0", "Price"),
        text_line("0.300 0.300 0.300", "F2", "7.0", "514.0", "650.0", "Total"),
        "q 0.850 0.850 0.850 RG 0.6 w 36.0 626.0 523.0 18.0 re S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 190.0 644.0 m 190.0 626.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 262.0 644.0 m 262.0 626.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 408.0 644.0 m 408.0 626.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 452.0 644.0 m 452.0 626.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 508.0 644.0 m 508.0 626.0 l S Q",
        text_line("0.050 0.050 0.050", "F1", "8.2", "43.0", "632.0", "Tap"),
        text_line("0.120 0.120 0.120", "F1", "8.0", "198.0", "632.0", "Acme"),
        text_line("0.180 0.180 0.180", "F1", "7.0", "268.0", "632.0", "https://example.com/p"),
        text_line("0.050 0.050 0.050", "F2", "8.0", "416.0", "632.0", "2.50"),
        text_line("0.050 0.050 0.050", "F1", "7.5", "456.0", "632.0", "AED 100.00"),
        text_line("0.050 0.050 0.050", "F2", "7.5", "514.0", "632.0", "AED 250.00"),
        // The empty section: bar at 626 - 12 = 614, its header, no rows.
        "q 0.090 0.110 0.140 rg 36.0 596.0 523.0 22.0 re f Q",
    };
    const auto first = std::find(page.begin(), page.end(), section_and_row.front());
    ASSERT_NE(first, page.end());
    ASSERT_GE(page.end() - first, static_cast<long>(section_and_row.size()));
    EXPECT_EQ(Lines(first, first + static_cast<long>(section_and_row.size())), section_and_row);
    EXPECT_TRUE(has_line(
        page, text_line("0.910 0.910 0.910", "F2", "8.0", "430.0", "603.0", "Subtotal AED 0.00")));
    // Grand total box after the empty section: 614 - 22 - 18 - 12 = 562, then down by 10.
    EXPECT_TRUE(has_line(page, "q 0.950 0.950 0.930 rg 360.0 518.0 180.0 44.0 re f Q"));
}

TEST(IndicativeQuote, WrappedCellsSetTheRowHeight) {
    Quote quote = quote_titled("Rows");
    LineItem two_words = item(std::string(20, 'w') + " " + std::string(20, 'v'), 1.0, 1.0);
    LineItem long_url = item("x", 1.0, 1.0);
    long_url.url = std::string(120, 'u');
    quote.sections.push_back({"s1", "S", {two_words, long_url}});
    const Lines page = pages_of(quote, DocumentType::IndicativeQuote)[0];
    // Rows start at 684 - 40 = 644: heights 28 then 38.
    EXPECT_TRUE(has_line(page, "q 0.850 0.850 0.850 RG 0.6 w 36.0 616.0 523.0 28.0 re S Q"));
    EXPECT_TRUE(has_line(
        page, text_line("0.050 0.050 0.050", "F1", "8.2", "43.0", "622.0", std::string(20, 'v'))));
    EXPECT_TRUE(has_line(page, "q 0.850 0.850 0.850 RG 0.6 w 36.0 578.0 523.0 38.0 re S Q"));
    EXPECT_TRUE(has_line(
        page, text_line("0.180 0.180 0.180", "F1", "7.0", "268.0", "586.0", std::string(35, 'u'))));
    EXPECT_FALSE(has_line(
        page, text_line("0.180 0.180 0.180", "F1", "7.0", "268.0", "577.0", std::string(15, 'u'))));
}

TEST(IndicativeQuote, MoneyFormsKeepTheSignAndTheCurrencyText) {
    Quote quote = quote_titled("Signs");
    quote.currency = "\xE2\x82\xAC";  // the euro sign
    quote.sections.push_back({"s1", "S", {item("neg zero", 0.0, -5.0)}});
    const Lines page = pages_of(quote, DocumentType::IndicativeQuote)[0];
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F2", "7.5", "514.0", "632.0", "? -0.00")));
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F1", "7.5", "456.0", "632.0", "? -5.00")));

    quote.currency.clear();
    EXPECT_TRUE(has_line(pages_of(quote, DocumentType::IndicativeQuote)[0],
                         text_line("0.050 0.050 0.050", "F2", "7.5", "514.0", "632.0", " -0.00")));
}

// Rows of height 18 from the section's first row at 644; each needs 38 of room.
TEST(IndicativeQuote, RowsBreakWhereTheArithmeticSays) {
    Quote quote = quote_titled("Long");
    QuoteSection section{"s1", "Many", {}};
    for (int i = 0; i < 40; ++i) section.items.push_back(item("row " + std::to_string(i), 1, 1));
    quote.sections.push_back(section);
    const std::vector<Lines> pages = pages_of(quote, DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 2u);
    // Row k starts at 644 - 18k; it fits while 644 - 18k - 38 >= 70, so rows 0..29 stay
    // (row 29 at 122) and row 30 (at 104: 104 - 38 = 66) opens page 2 at 760.
    EXPECT_TRUE(
        has_line(pages[0], text_line("0.050 0.050 0.050", "F1", "8.2", "43.0", "110.0", "row 29")));
    EXPECT_TRUE(
        has_line(pages[1], text_line("0.050 0.050 0.050", "F1", "8.2", "43.0", "748.0", "row 30")));
    EXPECT_EQ(
        pages[0].back(),
        "BT 0.450 0.450 0.450 rg /F1 7.5 Tf 1 0 0 1 36.0 28.0 Tm (RUDI Quote | Page 1) Tj ET");
    EXPECT_EQ(pages[1][1], "q 0.850 0.850 0.850 RG 0.6 w 36.0 742.0 523.0 18.0 re S Q");
    EXPECT_EQ(
        pages[1].back(),
        "BT 0.450 0.450 0.450 rg /F1 7.5 Tf 1 0 0 1 36.0 28.0 Tm (RUDI Quote | Page 2) Tj ET");
}

TEST(IndicativeQuote, SectionAtTheFootKeepsItsBarAndMovesItsFirstRow) {
    // Two sections; the first ends so the second starts at 146: 684 - 40 - 18n - 12 = 146
    // for n = 27 rows.
    Quote quote = quote_titled("Foot");
    QuoteSection first{"s1", "First", {}};
    for (int i = 0; i < 27; ++i) first.items.push_back(item("a", 1, 1));
    quote.sections.push_back(first);
    quote.sections.push_back({"s2", "Second", {item("moved", 1, 1)}});
    const std::vector<Lines> pages = pages_of(quote, DocumentType::IndicativeQuote);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(has_line(pages[0], "q 0.090 0.110 0.140 rg 36.0 128.0 523.0 22.0 re f Q"));
    EXPECT_TRUE(has_line(pages[0], "q 0.930 0.930 0.910 rg 36.0 106.0 523.0 18.0 re f Q"));
    EXPECT_TRUE(
        has_line(pages[1], text_line("0.050 0.050 0.050", "F1", "8.2", "43.0", "748.0", "moved")));
}

TEST(BoqAdvice, EmptyQuoteIsOneLandscapePage) {
    const std::vector<Lines> pages = pages_of(quote_titled("Villa A"), DocumentType::BoqAdvice);
    ASSERT_EQ(pages.size(), 1u);
    const Lines expected{
        "q 1.000 1.000 1.000 rg 0.0 0.0 842.0 595.0 re f Q",
        "q 100.0 0 0 25.0 36.0 540.0 cm /Logo Do Q",
        text_line("0.050 0.050 0.050", "F2", "17.0", "154.0", "552.0",
                  "A-17 - Villa A - BOQ Advice"),
        text_line("0.320 0.320 0.320", "F1", "8.5", "154.0", "535.0",
                  "Project: A-17 | Generated: 2025-03-07"),
        "q 0.050 0.050 0.050 RG 1.4 w 36.0 520.0 m 806.0 520.0 l S Q",
        "q 0.970 0.970 0.960 rg 36.0 490.0 100.0 20.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 36.0 490.0 100.0 20.0 re S Q",
        text_line("0.350 0.350 0.350", "F1", "6.5", "42.0", "497.0", "TOTAL QUANTITY"),
        text_line("0.050 0.050 0.050", "F2", "9.0", "108.0", "497.0", "0"),
        "q 0.970 0.970 0.960 rg 144.0 490.0 88.0 20.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 144.0 490.0 88.0 20.0 re S Q",
        text_line("0.350 0.350 0.350", "F1", "6.5", "150.0", "497.0", "CATEGORIES"),
        text_line("0.050 0.050 0.050", "F2", "9.0", "216.0", "497.0", "0"),
        "BT 0.450 0.450 0.450 rg /F1 7.5 Tf 1 0 0 1 36.0 28.0 Tm (RUDI Quote | Page 1) Tj ET",
    };
    EXPECT_EQ(pages[0], expected);
}

TEST(BoqAdvice, SectionAndRowLines) {
    Quote quote = quote_titled("B");
    LineItem blank = item(std::string(40, 'd') + " " + std::string(40, 'e'), 3.5, 9.0);
    blank.code = "";
    blank.supplier = "";
    quote.sections.push_back({"s1", "Lights", {item("Lamp", 2.5, 1.0), blank}});
    quote.sections.push_back({"s2", "One", {item("Single", 1.0, 1.0)}});
    const Lines page = pages_of(quote, DocumentType::BoqAdvice)[0];
    const Lines section_and_rows{
        "q 0.120 0.120 0.120 rg 36.0 456.0 770.0 20.0 re f Q",
        text_line("1.000 1.000 1.000", "F2", "9.5", "44.0", "463.0", "Lights"),
        text_line("0.880 0.880 0.880", "F1", "7.5", "752.0", "463.0", "6 units"),
        "q 0.930 0.930 0.930 rg 36.0 439.0 770.0 17.0 re f Q",
        "q 0.820 0.820 0.820 RG 0.6 w 36.0 439.0 770.0 17.0 re S Q",
        text_line("0.160 0.160 0.160", "F2", "6.7", "42.0", "445.0", "CODE"),
        text_line("0.160 0.160 0.160", "F2", "6.7", "112.0", "445.0", "BRAND"),
        text_line("0.160 0.160 0.160", "F2", "6.7", "222.0", "445.0", "ORDER CODE"),
        text_line("0.160 0.160 0.160", "F2", "6.7", "362.0", "445.0", "DESCRIPTION"),
        text_line("0.160 0.160 0.160", "F2", "6.7", "776.0", "445.0", "QTY"),
        "q 0.840 0.840 0.840 RG 0.6 w 36.0 421.0 770.0 18.0 re S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 106.0 439.0 m 106.0 421.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 216.0 439.0 m 216.0 421.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 356.0 439.0 m 356.0 421.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 768.0 439.0 m 768.0 421.0 l S Q",
        text_line("0.050 0.050 0.050", "F2", "7.4", "42.0", "427.0", "C1"),
        text_line("0.080 0.080 0.080", "F1", "7.2", "112.0", "427.0", "Acme"),
        text_line("0.080 0.080 0.080", "F1", "7.2", "222.0", "427.0", "-"),
        text_line("0.050 0.050 0.050", "F1", "7.2", "362.0", "427.0", "Lamp"),
        text_line("0.050 0.050 0.050", "F2", "7.5", "780.0", "427.0", "2"),
        "q 0.840 0.840 0.840 RG 0.6 w 36.0 395.0 770.0 26.0 re S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 106.0 421.0 m 106.0 395.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 216.0 421.0 m 216.0 395.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 356.0 421.0 m 356.0 395.0 l S Q",
        "q 0.860 0.860 0.860 RG 0.5 w 768.0 421.0 m 768.0 395.0 l S Q",
        text_line("0.050 0.050 0.050", "F2", "7.4", "42.0", "409.0", "-"),
        text_line("0.080 0.080 0.080", "F1", "7.2", "112.0", "409.0", "-"),
        text_line("0.080 0.080 0.080", "F1", "7.2", "222.0", "409.0", "-"),
        text_line("0.050 0.050 0.050", "F1", "7.2", "362.0", "409.0", std::string(40, 'd')),
        text_line("0.050 0.050 0.050", "F1", "7.2", "362.0", "400.0", std::string(40, 'e')),
        text_line("0.050 0.050 0.050", "F2", "7.5", "780.0", "409.0", "4"),
        // Next section at 395 - 10 = 385.
        "q 0.120 0.120 0.120 rg 36.0 367.0 770.0 20.0 re f Q",
        text_line("1.000 1.000 1.000", "F2", "9.5", "44.0", "374.0", "One"),
        text_line("0.880 0.880 0.880", "F1", "7.5", "752.0", "374.0", "1 units"),
    };
    const auto first = std::find(page.begin(), page.end(), section_and_rows.front());
    ASSERT_NE(first, page.end());
    ASSERT_GE(page.end() - first, static_cast<long>(section_and_rows.size()));
    EXPECT_EQ(Lines(first, first + static_cast<long>(section_and_rows.size())), section_and_rows);
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", "108.0", "497.0", "7")));
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F2", "9.0", "216.0", "497.0", "2")));
}

TEST(BoqAdvice, BlankTextsAreDrawnUnchangedAndOnlyEmptyOnesShowADash) {
    Quote quote = quote_titled("Blanks");
    LineItem blanks = item("", -0.4, 1.0);
    blanks.code = "  ";
    blanks.supplier = " ";
    quote.sections.push_back({"s1", "", {blanks}});
    const Lines page = pages_of(quote, DocumentType::BoqAdvice)[0];
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F2", "7.4", "42.0", "427.0", "  ")));
    EXPECT_TRUE(has_line(page, text_line("0.080 0.080 0.080", "F1", "7.2", "112.0", "427.0", " ")));
    EXPECT_TRUE(has_line(page, text_line("0.050 0.050 0.050", "F1", "7.2", "362.0", "427.0", "")));
    EXPECT_TRUE(
        has_line(page, text_line("0.050 0.050 0.050", "F2", "7.5", "780.0", "427.0", "-0")));
    EXPECT_TRUE(has_line(page, text_line("1.000 1.000 1.000", "F2", "9.5", "44.0", "463.0", "")));
}

TEST(BoqAdvice, SectionAtTheFootKeepsItsBarAndMovesItsFirstRow) {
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
    EXPECT_TRUE(has_line(pages[0], "q 0.120 0.120 0.120 rg 36.0 112.0 770.0 20.0 re f Q"));
    EXPECT_TRUE(has_line(pages[0], "q 0.930 0.930 0.930 rg 36.0 95.0 770.0 17.0 re f Q"));
    EXPECT_TRUE(
        has_line(pages[1], text_line("0.050 0.050 0.050", "F1", "7.2", "362.0", "528.0", "moved")));
    EXPECT_EQ(
        pages[1].back(),
        "BT 0.450 0.450 0.450 rg /F1 7.5 Tf 1 0 0 1 36.0 28.0 Tm (RUDI Quote | Page 2) Tj ET");
}

}  // namespace
}  // namespace rudi::pdf
