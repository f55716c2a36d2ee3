/*
 * Checks the cell writers against exact XML text: column names, escaping, the cleaning of
 * inline-string text, and the fixed forms of each cell kind and of a row. The style numbers in the
 * expected text are the CellStyle values: Bar 3, Header 4, Text 5, Number 6.
 */
#include "export/sheet_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace rudi::xlsx {
namespace {

TEST(ColumnName, IsBijectiveBase26) {
    // 26, 52 and 702 end in Z, the digit that stands for 26, so the next column in each case has A
    // in the last place.
    const std::array<std::pair<int, const char*>, 8> cases = {{
        {1, "A"},
        {26, "Z"},
        {27, "AA"},
        {28, "AB"},
        {52, "AZ"},
        {53, "BA"},
        {702, "ZZ"},
        {703, "AAA"},
    }};
    for (const auto& [column, name] : cases) EXPECT_EQ(column_name(column), name) << column;
}

TEST(XmlEscape, ReplacesTheFiveCharactersOnceEach) {
    EXPECT_EQ(xml_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    // An already escaped entity is escaped again, so the function must be applied to any text
    // exactly once.
    EXPECT_EQ(xml_escape("&amp;"), "&amp;amp;");
    // Unlike inline-string text, xml_escape keeps control characters.
    EXPECT_EQ(xml_escape("line\nbreak\ttab\r"), "line\nbreak\ttab\r");
    EXPECT_EQ(xml_escape(""), "");
}

// The text of an inline-string cell, as written between <t> and </t>.
std::string cell_text(std::string_view text) {
    const std::string cell = inline_string_cell(1, 1, text, CellStyle::Text);
    // Skips the three characters of "<t>" to where the cleaned text begins.
    const auto begin = cell.find("<t>") + 3;
    return cell.substr(begin, cell.find("</t>") - begin);
}

TEST(InlineStringCell, DropsWhatXml10CannotHoldThenEscapes) {
    // Each case pairs input bytes with what must appear inside the cell. Controls and NUL are
    // dropped; tab, line feed and carriage return are kept; multi-byte characters are copied; bad
    // sequences are removed whole. The last case shows DEL surviving while its neighbours are
    // escaped.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"a\x01"
         "b\x1f"
         "c",
         "abc"},
        {std::string("nul\0end", 7), "nulend"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"B\xC3\xBCro \xE2\x82\xAC \xF0\x9F\x98\x80", "B\xC3\xBCro \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"},  // U+FFFE, U+FFFF
        {"a\xFF"
         "b\xC3"
         "c\xED\xA0\x80"
         "d",
         "abcd"},          // not UTF-8
        {"\xC0\xAF", ""},  // overlong slash
        {"<\x02&\x7F'>", "&lt;&amp;\x7F&#39;&gt;"},
    };
    for (const auto& c : cases) EXPECT_EQ(cell_text(c.text), c.written) << c.text;
}

TEST(Cells, HaveTheirFixedForms) {
    EXPECT_EQ(inline_string_cell(7, 3, "a<b", CellStyle::Text),
              "<c r=\"C7\" t=\"inlineStr\" s=\"5\"><is><t>a&lt;b</t></is></c>");
    EXPECT_EQ(inline_string_cell(12, 28, "", CellStyle::Header),
              "<c r=\"AB12\" t=\"inlineStr\" s=\"4\"><is><t></t></is></c>");
    EXPECT_EQ(number_cell(5, 6, 1234.5, CellStyle::Bar), "<c r=\"F5\" s=\"3\"><v>1234.50</v></c>");
    // The value rounds to zero but keeps its sign.
    EXPECT_EQ(number_cell(100, 26, -0.004, CellStyle::Number),
              "<c r=\"Z100\" s=\"6\"><v>-0.00</v></c>");
}

TEST(Cells, NonFiniteNumberIsAnEmptyTextOfTheSameStyle) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double value : {inf, -inf, std::nan("")}) {
        EXPECT_EQ(number_cell(9, 6, value, CellStyle::Number),
                  "<c r=\"F9\" t=\"inlineStr\" s=\"6\"><is><t></t></is></c>");
    }
}

TEST(Cells, AStyledEmptyCellHasNoValue) {
    std::string out = "<row r=\"3\">";
    append_styled_empty_cell(out, 3, 2, CellStyle::Bar);
    // Column 26 is the last one the single-letter head can name.
    append_styled_empty_cell(out, 3, 26, CellStyle::Bar);
    EXPECT_EQ(out, "<row r=\"3\"><c r=\"B3\" s=\"3\"/><c r=\"Z3\" s=\"3\"/>");
}

TEST(Cells, HeaderCellsRunFromTheColumnAfterTheGivenOne) {
    const std::array<std::string_view, 2> headers = {"Code", "Qty"};
    EXPECT_EQ(header_cells(headers, 0, 6),
              "<c r=\"A6\" t=\"inlineStr\" s=\"4\"><is><t>Code</t></is></c>"
              "<c r=\"B6\" t=\"inlineStr\" s=\"4\"><is><t>Qty</t></is></c>");
    // Starting after column 25, the second header crosses from Z into AA.
    EXPECT_EQ(header_cells(headers, 25, 1).substr(0, 9), "<c r=\"Z1\"");
    EXPECT_NE(header_cells(headers, 25, 1).find("<c r=\"AA1\""), std::string::npos);
}

TEST(Cells, RowJoinsItsCellsInOrder) {
    const std::array<std::string, 2> cells = {"<c1/>", "<c2/>"};
    EXPECT_EQ(sheet_row_xml(13, cells), "<row r=\"13\"><c1/><c2/></row>");
    EXPECT_EQ(sheet_row_xml(4, {}), "<row r=\"4\"></row>");
}

}  // namespace
}  // namespace rudi::xlsx
