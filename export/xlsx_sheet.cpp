/*
 * Turns a quote into worksheet XML in one of two layouts: an indicative sheet with prices and
 * totals, or a BOQ sheet with codes and quantities only. Both builders feed cells through
 * RowWriter, which numbers rows from 1. It opens a row element at the row's first cell and closes
 * it on end_row, so a skipped number becomes a blank row with no element at all. Each builder
 * writes a title block, then for each section a dark bar row, a header row, one row per item and a
 * skipped row. sheet_text then wraps the collected rows between a fixed head and tail, whose
 * frozen panes and column widths assume exactly these row and column counts.
 */
#include "export/xlsx_sheet.h"

#include <fmt/format.h>

#include <array>
#include <span>

#include "core/records/quote_total.h"
#include "export/fixed_number.h"
#include "export/quote_figures.h"
#include "export/sheet_cells.h"

namespace rudi::xlsx {
namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kWorksheetStart =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n";

// Printing scales a sheet to one page wide only where the sheet says so in its properties;
// the page set-up's fitToWidth alone is ignored by spreadsheet programs.
constexpr std::string_view kFitToPage = "  <sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>\n";

// Freezing at ySplit 4 with A5 as top-left keeps the three title rows and the blank fourth row in
// view while scrolling, so adding a title-block row means moving both values. The six column
// ranges line up with the six headers and the six columns the item rows fill.
constexpr std::string_view kIndicativeHead =
    "  <sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"4\" topLeftCell=\"A5\" "
    "activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>\n"
    "  <cols>\n"
    "    <col min=\"1\" max=\"1\" width=\"38\" customWidth=\"1\"/>\n"
    "    <col min=\"2\" max=\"2\" width=\"22\" customWidth=\"1\"/>\n"
    "    <col min=\"3\" max=\"3\" width=\"48\" customWidth=\"1\"/>\n"
    "    <col min=\"4\" max=\"6\" width=\"14\" customWidth=\"1\"/>\n"
    "  </cols>\n";
// This tail opens with a newline and kBoqTail does not; the fixture tests compare bytes, so
// whitespace here can't change without changing the fixtures.
constexpr std::string_view kIndicativeTail =
    "\n  <pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.2\" "
    "footer=\"0.2\"/>\n"
    "  <pageSetup orientation=\"portrait\" paperSize=\"9\" fitToWidth=\"1\" fitToHeight=\"0\"/>\n"
    "</worksheet>";

// Freezes five rows: the three title rows, the quantity summary row and the blank fifth row, so
// scrolling starts at A6.
constexpr std::string_view kBoqHead =
    "  <sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"5\" topLeftCell=\"A6\" "
    "activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>\n"
    "  <cols><col min=\"1\" max=\"1\" width=\"16\" customWidth=\"1\"/>"
    "<col min=\"2\" max=\"2\" width=\"22\" customWidth=\"1\"/>"
    "<col min=\"3\" max=\"3\" width=\"30\" customWidth=\"1\"/>"
    "<col min=\"4\" max=\"4\" width=\"70\" customWidth=\"1\"/>"
    "<col min=\"5\" max=\"5\" width=\"12\" customWidth=\"1\"/></cols>\n";
constexpr std::string_view kBoqTail =
    "<pageMargins left=\"0.3\" right=\"0.3\" top=\"0.4\" bottom=\"0.4\" header=\"0.2\" "
    "footer=\"0.2\"/><pageSetup orientation=\"landscape\" paperSize=\"9\" fitToWidth=\"1\" "
    "fitToHeight=\"0\"/>\n"
    "</worksheet>";

// Each array's count has to match the column ranges of its head string and the columns its
// builder's item rows write.
constexpr std::array<std::string_view, 6> kIndicativeHeaders = {"Item",     "Supplier", "URL",
                                                                "Quantity", "Price",    "Total"};
constexpr std::array<std::string_view, 5> kBoqHeaders = {"Code", "Brand", "Order Code",
                                                         "Description", "Qty"};

// Rows in increasing number, each cell appended in column order; skipping a number leaves it
// without a row element.
class RowWriter {
  public:
    // The reservation only sizes the buffer up front; the produced text does not depend on it.
    explicit RowWriter(std::size_t expected_rows) { rows_.reserve(expected_rows * 480); }

    int row() const { return row_; }
    RowWriter& text(int column, std::string_view text, CellStyle style) {
        open();
        append_inline_string_cell(rows_, row_, column, text, style);
        return *this;
    }
    RowWriter& number(int column, double value, CellStyle style) {
        open();
        append_number_cell(rows_, row_, column, value, style);
        return *this;
    }
    // The fill and font of a bar row run over the columns it leaves empty, so that a text
    // spilling out of column A stays on the dark fill instead of turning white on white.
    RowWriter& styled_empty(int first_column, int last_column, CellStyle style) {
        open();
        for (int column = first_column; column <= last_column; ++column) {
            append_styled_empty_cell(rows_, row_, column, style);
        }
        return *this;
    }
    RowWriter& headers(std::span<const std::string_view> headers) {
        open();
        append_header_cells(rows_, headers, 0, row_);
        return *this;
    }
    // Calling open first means a row with no cells still gets start and end elements. Advancing
    // row_ here keeps numbers counting across sections without any caller tracking them.
    void end_row() {
        open();
        append_row_end(rows_);
        open_ = false;
        ++row_;
    }
    // Only leaves a gap in numbering and neither opens nor closes a row, so it is meant to follow
    // end_row, as both builders do.
    void skip() { ++row_; }
    const std::string& text() const { return rows_; }

  private:
    // The row start is written lazily, so any cell method can begin a row; open_ keeps the start
    // from being written twice within one row.
    void open() {
        if (open_) return;
        append_row_start(rows_, row_);
        open_ = true;
    }

    int row_ = 1;
    bool open_ = false;
    std::string rows_;
};

// Counts title rows, blank and total rows, and for each section a bar, a header, a blank and its
// items; two sections of one item each give 6 + 4 + 4 = 14.
std::size_t row_estimate(const Quote& quote) {
    std::size_t rows = 6;
    for (const QuoteSection& section : quote.sections) rows += 3 + section.items.size();
    return rows;
}

std::string sheet_text(std::string_view head, std::string_view rows, std::string_view tail) {
    std::string out;
    out.reserve(kXmlDeclaration.size() + kWorksheetStart.size() + head.size() + rows.size() +
                tail.size() + 32);
    out += kXmlDeclaration;
    out += kWorksheetStart;
    out += kFitToPage;
    out += head;
    out += "  <sheetData>";
    out += rows;
    out += "</sheetData>";
    out += tail;
    return out;
}

}  // namespace

// With two sections of one item each, the sections use rows 5 to 7 and 9 to 11 and the grand total
// lands on row 13.
std::string build_indicative_sheet_xml(const Quote& quote, std::string_view date) {
    RowWriter rows(row_estimate(quote));
    rows.text(1, "RUDI Quote", CellStyle::Title).end_row();
    rows.text(1, quote.title, CellStyle::Subtitle).end_row();
    // The three values are composed first and passed as one string, so the cell writer escapes and
    // cleans the whole line at once.
    rows.text(1, fmt::format("{} | Currency: {} | Generated: {}", quote.code, quote.currency, date),
              CellStyle::Bar)
        .styled_empty(2, 6, CellStyle::Bar)
        .end_row();
    rows.skip();
    for (const QuoteSection& section : quote.sections) {
        rows.text(1, section.title, CellStyle::Bar)
            .styled_empty(2, 5, CellStyle::Bar)
            .number(6, section_subtotal(section), CellStyle::Bar)
            .end_row();
        rows.headers(kIndicativeHeaders).end_row();
        for (const LineItem& item : section.items) {
            // Column F is computed here as quantity times price; a product that overflows to
            // infinity comes out as an empty text cell of the same style, as the overflow test
            // shows.
            rows.text(1, item.item, CellStyle::Text)
                .text(2, item.supplier, CellStyle::Text)
                .text(3, item.url, CellStyle::Text)
                .number(4, item.quantity, CellStyle::Number)
                .number(5, item.price, CellStyle::Number)
                .number(6, item.quantity * item.price, CellStyle::Number)
                .end_row();
        }
        rows.skip();
    }
    // Only E and F are written, so this row has no bar fill in A to D. With no sections it sits on
    // row 5 and holds 0.00.
    rows.text(5, "Grand Total", CellStyle::Bar)
        .number(6, grand_total(quote.sections), CellStyle::Bar)
        .end_row();
    return sheet_text(kIndicativeHead, rows.text(), kIndicativeTail);
}

std::string build_boq_sheet_xml(const Quote& quote, std::string_view date) {
    RowWriter rows(row_estimate(quote));
    rows.text(1, "RUDI", CellStyle::Title).end_row();
    rows.text(1, fmt::format("{} - {} - BOQ Advice", quote.code, quote.title), CellStyle::Subtitle)
        .end_row();
    rows.text(1, fmt::format("Project: {} | Generated: {}", quote.code, date), CellStyle::Bar)
        .styled_empty(2, 5, CellStyle::Bar)
        .end_row();
    // The section count goes in as a number cell with the quantity format, so three sections show
    // as 3.00.
    rows.text(1, "TOTAL QUANTITY", CellStyle::Header)
        .number(2, total_quantity(quote.sections), CellStyle::Number)
        .text(4, "CATEGORIES", CellStyle::Header)
        .number(5, static_cast<double>(quote.sections.size()), CellStyle::Number)
        .end_row();
    rows.skip();
    for (const QuoteSection& section : quote.sections) {
        rows.text(1, section.title, CellStyle::Bar)
            .styled_empty(2, 4, CellStyle::Bar)
            .text(5, fixed_number(section_quantity(section), 0) + " units", CellStyle::Bar)
            .end_row();
        rows.headers(kBoqHeaders).end_row();
        for (const LineItem& item : section.items) {
            rows.text(1, item.code, CellStyle::Text)
                .text(2, item.supplier, CellStyle::Text)
                .text(3, "-", CellStyle::Text)
                .text(4, item.item, CellStyle::Text)
                .number(5, item.quantity, CellStyle::Number)
                .end_row();
        }
        rows.skip();
    }
    return sheet_text(kBoqHead, rows.text(), kBoqTail);
}

}  // namespace rudi::xlsx
