/*
 * Checks the worksheet XML byte for byte against saved fixtures, then pins row numbering,
 * empty-quote layouts, amount formatting, overflow, escaping, bar-row styling and page set-up with
 * targeted inputs. quote_with swaps only the sample quote's sections, so code, title and currency
 * stay the sample's. Rows are found by text search: row_numbers lists the row elements present and
 * row_of cuts out one row's XML. This lets tests assert on exact cell markup without parsing.
 */
#include "export/xlsx_sheet.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "export/testing/sample_quotes.h"
#include "platform/files.h"

namespace rudi::xlsx {
namespace {

// A missing fixture fails through EXPECT_TRUE and then compares against an empty string, so the
// equality check fails too instead of crashing.
std::string fixture(const std::string& name) {
    auto text = platform::read_whole_file(test::fixture_path(name));
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or("");
}

// The row numbers that have a row element, in document order.
std::vector<int> row_numbers(const std::string& sheet) {
    std::vector<int> rows;
    // Matches only row starts that carry r alone, which is the form the writer produces.
    const std::regex row(R"re(<row r="(\d+)">)re");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), row);
         it != std::sregex_iterator(); ++it) {
        rows.push_back(std::stoi((*it)[1]));
    }
    return rows;
}

// Cuts from the start tag through the first following end tag, adding the six characters of that
// tag. An absent row gives an empty string, which no expected row matches.
std::string row_of(const std::string& sheet, int row) {
    const std::string start = "<row r=\"" + std::to_string(row) + "\">";
    const auto begin = sheet.find(start);
    if (begin == std::string::npos) return {};
    return sheet.substr(begin, sheet.find("</row>", begin) + 6 - begin);
}

Quote quote_with(std::vector<QuoteSection> sections) {
    Quote quote = test::sample_quote();
    quote.sections = std::move(sections);
    return quote;
}

// Every field but quantity and price is fixed, so only the amounts vary between cases.
LineItem item(double quantity, double price) {
    return {"i", "C", "Item", "Supplier", "https://u.test", quantity, price};
}

TEST(IndicativeSheet, MatchesTheFixtureByteForByte) {
    EXPECT_EQ(build_indicative_sheet_xml(test::sample_quote(), "2026-12-16"),
              fixture("indicative_sheet1.xml"));
}

TEST(BoqSheet, MatchesTheFixtureByteForByte) {
    EXPECT_EQ(build_boq_sheet_xml(test::sample_quote(), "2026-12-16"), fixture("boq_sheet1.xml"));
}

// With no sections, title rows 1 to 3 are followed by blank row 4 and a zero grand total on row 5.
TEST(IndicativeSheet, WithoutSectionsHasTheGrandTotalOnRowFive) {
    const std::string sheet = build_indicative_sheet_xml(quote_with({}), "2026-12-16");
    EXPECT_EQ(row_numbers(sheet), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(row_of(sheet, 5),
              "<row r=\"5\"><c r=\"E5\" t=\"inlineStr\" s=\"3\"><is><t>Grand Total</t></is></c>"
              "<c r=\"F5\" s=\"3\"><v>0.00</v></c></row>");
}

// Row 4 still shows both summary numbers, total quantity in B and section count in E, as zero.
TEST(BoqSheet, WithoutSectionsHasOnlyTheTitleBlockAndZeroTotals) {
    const std::string sheet = build_boq_sheet_xml(quote_with({}), "2026-12-16");
    EXPECT_EQ(row_numbers(sheet), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(row_of(sheet, 4).find("<c r=\"B4\" s=\"6\"><v>0.00</v></c>"), std::string::npos);
    EXPECT_NE(row_of(sheet, 4).find("<c r=\"E4\" s=\"6\"><v>0.00</v></c>"), std::string::npos);
}

// Blank rows 4, 8 and 12 separate the blocks, and the total on row 13 is 1×2 + 3×4 = 14.
TEST(IndicativeSheet, RowNumbersKeepCountingAcrossSections) {
    const Quote quote = quote_with({{"a", "One", {item(1, 2)}}, {"b", "Two", {item(3, 4)}}});
    const std::string sheet = build_indicative_sheet_xml(quote, "2026-12-16");
    EXPECT_EQ(row_numbers(sheet), (std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13}));
    EXPECT_NE(row_of(sheet, 13).find("<c r=\"F13\" s=\"3\"><v>14.00</v></c>"), std::string::npos);
}

// The two-item section takes rows 6 to 9. Each empty section takes a bar row and a header row plus
// a blank, giving 11, 12 and 14, 15. Total quantity is 1 + 2 = 3 and there are three sections, so
// B4 and E4 both show 3.00.
TEST(BoqSheet, RowNumbersAndSummaryAcrossSections) {
    const Quote quote =
        quote_with({{"a", "One", {item(1, 2), item(2, 2)}}, {"b", "Two", {}}, {"c", "Three", {}}});
    const std::string sheet = build_boq_sheet_xml(quote, "2026-12-16");
    EXPECT_EQ(row_numbers(sheet), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15}));
    EXPECT_NE(row_of(sheet, 4).find("<v>3.00</v></c><c r=\"D4\""), std::string::npos);
    EXPECT_NE(row_of(sheet, 4).find("<c r=\"E4\" s=\"6\"><v>3.00</v></c>"), std::string::npos);
}

// Row 6 is the single section's bar. Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and
// 1.25 + 1.25 = 2.5 also gives 2.
TEST(BoqSheet, SectionQuantityHasNoDecimalsAndTiesToEven) {
    const struct {
        std::vector<LineItem> items;
        const char* text;
    } cases[] = {
        {{item(1, 0)}, "1 units"},
        {{item(2.5, 0)}, "2 units"},
        {{item(3.5, 0)}, "4 units"},
        {{item(1.25, 0), item(1.25, 0)}, "2 units"},
        {{}, "0 units"},
    };
    for (const auto& c : cases) {
        const std::string sheet = build_boq_sheet_xml(quote_with({{"s", "S", c.items}}), "d");
        EXPECT_NE(row_of(sheet, 6).find(std::string("<t>") + c.text + "</t>"), std::string::npos)
            << c.text;
    }
}

// Each subtotal is checked in the bar on row 5 and again as the grand total in F of row 8 + n:
// header on 6, n item rows, one blank, then the total. The cases cover ties to even (0.125 gives
// 0.12, 0.375 gives 0.38), a negative amount, and 0.3 + 0.6 summed in floating point still
// printing 0.90. They also check that 1e16 is written out in full digits.
TEST(Sums, AmountsTableOfSubtotalsAndTotals) {
    const struct {
        std::vector<LineItem> items;
        const char* subtotal;
    } cases[] = {
        {{}, "0.00"},
        {{item(3, 411.5)}, "1234.50"},
        {{item(1, 0.125)}, "0.12"},
        {{item(1, 0.375)}, "0.38"},
        {{item(-2, 1.5)}, "-3.00"},
        {{item(0.1, 3), item(0.2, 3)}, "0.90"},
        {{item(1e16, 1)}, "10000000000000000.00"},
    };
    for (const auto& c : cases) {
        const std::string sheet =
            build_indicative_sheet_xml(quote_with({{"s", "S", c.items}}), "d");
        const std::string expected = std::string("<v>") + c.subtotal + "</v>";
        EXPECT_NE(row_of(sheet, 5).find(expected), std::string::npos) << c.subtotal;
        EXPECT_NE(
            sheet.find("<c r=\"F" + std::to_string(8 + c.items.size()) + "\" s=\"3\">" + expected),
            std::string::npos)
            << c.subtotal;
    }
}

// 1e308 × 10 overflows to infinity in the item total on row 7, and so in the subtotal on row 5 and
// the grand total on row 9. Each becomes an empty inline-string cell keeping its style, and no inf
// text reaches the sheet.
TEST(IndicativeSheet, ProductThatOverflowsLeavesAnEmptyCellOfTheSameStyle) {
    const Quote quote = quote_with({{"s", "S", {item(1e308, 10)}}});
    const std::string sheet = build_indicative_sheet_xml(quote, "d");
    EXPECT_NE(row_of(sheet, 5).find("<c r=\"F5\" t=\"inlineStr\" s=\"3\"><is><t></t></is></c>"),
              std::string::npos);
    EXPECT_NE(row_of(sheet, 7).find("<c r=\"F7\" t=\"inlineStr\" s=\"6\"><is><t></t></is></c>"),
              std::string::npos);
    EXPECT_NE(row_of(sheet, 9).find("<c r=\"F9\" t=\"inlineStr\" s=\"3\"><is><t></t></is></c>"),
              std::string::npos);
    EXPECT_EQ(sheet.find("inf"), std::string::npos);
}

// Control characters are dropped and XML specials, quotes included, are escaped, whether a line
// comes from one field or from several joined by format.
TEST(Sheets, ComposedLinesAreCleanedAndEscapedAsAWhole) {
    Quote quote = quote_with({{"s", std::string("Sec\x01tion <1>"), {}}});
    quote.code = "A&B";
    quote.title = std::string("T\x0b'it\"le");
    const std::string indicative = build_indicative_sheet_xml(quote, "2026-01-02");
    EXPECT_NE(indicative.find("<t>A&amp;B | Currency: EUR | Generated: 2026-01-02</t>"),
              std::string::npos);
    EXPECT_NE(indicative.find("<t>T&#39;it&quot;le</t>"), std::string::npos);
    EXPECT_NE(indicative.find("<t>Section &lt;1&gt;</t>"), std::string::npos);
    const std::string boq = build_boq_sheet_xml(quote, "2026-01-02");
    EXPECT_NE(boq.find("<t>A&amp;B - T&#39;it&quot;le - BOQ Advice</t>"), std::string::npos);
    EXPECT_NE(boq.find("<t>Project: A&amp;B | Generated: 2026-01-02</t>"), std::string::npos);
}

// The cells that a dark bar row leaves empty carry its style, up to the table's last column.
TEST(Sheets, BarRowsCarryTheirStyleAcrossTheTable) {
    // The title is longer than column A so that any spill into the next columns would show. The
    // expected rows list every empty styled cell up to F for the indicative sheet and up to E for
    // the BOQ sheet.
    const Quote quote = quote_with({{"s", "A section title longer than its column", {}}});
    const std::string indicative = build_indicative_sheet_xml(quote, "d");
    const std::string boq = build_boq_sheet_xml(quote, "d");
    const struct {
        const std::string& sheet;
        int row;
        const char* expected;
    } cases[] = {
        {indicative, 3,
         "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\" s=\"3\"><is><t>A-17 | Currency: EUR | "
         "Generated: d</t></is></c><c r=\"B3\" s=\"3\"/><c r=\"C3\" s=\"3\"/><c r=\"D3\" "
         "s=\"3\"/><c r=\"E3\" s=\"3\"/><c r=\"F3\" s=\"3\"/></row>"},
        {indicative, 5,
         "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\" s=\"3\"><is><t>A section title longer than "
         "its column</t></is></c><c r=\"B5\" s=\"3\"/><c r=\"C5\" s=\"3\"/><c r=\"D5\" "
         "s=\"3\"/><c r=\"E5\" s=\"3\"/><c r=\"F5\" s=\"3\"><v>0.00</v></c></row>"},
        {boq, 3,
         "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\" s=\"3\"><is><t>Project: A-17 | Generated: "
         "d</t></is></c><c r=\"B3\" s=\"3\"/><c r=\"C3\" s=\"3\"/><c r=\"D3\" s=\"3\"/><c "
         "r=\"E3\" s=\"3\"/></row>"},
        {boq, 6,
         "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\" s=\"3\"><is><t>A section title longer than "
         "its column</t></is></c><c r=\"B6\" s=\"3\"/><c r=\"C6\" s=\"3\"/><c r=\"D6\" "
         "s=\"3\"/><c r=\"E6\" t=\"inlineStr\" s=\"3\"><is><t>0 units</t></is></c></row>"},
    };
    for (const auto& c : cases) EXPECT_EQ(row_of(c.sheet, c.row), c.expected) << c.row;
}

// The fit-to-page properties must sit directly before the sheet views. Each sheet must end with
// its page set-up: portrait for the six-column indicative sheet, landscape for the BOQ sheet.
TEST(Sheets, BothPrintOnePageWideOnA4) {
    const std::string fit = "  <sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>\n  <sheetViews>";
    const std::string indicative = build_indicative_sheet_xml(quote_with({}), "d");
    EXPECT_NE(indicative.find(fit), std::string::npos);
    EXPECT_TRUE(indicative.ends_with(
        "\n  <pageSetup orientation=\"portrait\" paperSize=\"9\" fitToWidth=\"1\" "
        "fitToHeight=\"0\"/>\n</worksheet>"));
    const std::string boq = build_boq_sheet_xml(quote_with({}), "d");
    EXPECT_NE(boq.find(fit), std::string::npos);
    EXPECT_TRUE(
        boq.ends_with("<pageSetup orientation=\"landscape\" paperSize=\"9\" "
                      "fitToWidth=\"1\" fitToHeight=\"0\"/>\n</worksheet>"));
}

}  // namespace
}  // namespace rudi::xlsx
