/*
 * Lays out the BOQ Advice PDF on a PdfBuilder: a title block with two summary boxes, then for each
 * section a dark bar with its total units, a column header row and one row per line item. Every
 * drawing step reads and moves the builder's vertical cursor, and ensure_space before each head
 * and row lets the builder open a new page. Wrapped titles and box values push what follows down
 * by the returned shift, so the table starts at 474 minus that shift.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "export/fixed_number.h"
#include "export/pdf_layouts.h"
#include "export/quote_figures.h"

namespace rudi::pdf {
namespace {

constexpr Rgb kCellText = grey(0.08);
using boq::kContentRight;
using boq::kContentWidth;

// A title or project line too long for the page wraps; the lines below move down by its extra
// lines.
constexpr double kTitleX = 154.0;
constexpr double kTitleStep = 20.0;
constexpr std::size_t kTitleMaxLines = 16;
constexpr double kProjectStep = 10.0;
constexpr std::size_t kProjectMaxLines = 4;
// Lines of a box's value wrapped at the smallest size; the box grows down by the extra ones.
constexpr double kSmallestStep = 6.0;
constexpr std::size_t kBoxMaxLines = 3;
// The lines of a table row.
constexpr double kRowStep = 9.0;
constexpr std::size_t kRowMaxLines = 2;
// The section bar's title ends this far before its quantity.
constexpr double kUnitsX = 752.0;
constexpr double kBarGap = 8.0;

// Quantities show no decimals here: 2.5 reads 2 and 3.5 reads 4.
std::string boq_quantity(double quantity) { return fixed_number(quantity, 0); }

// An empty item code or supplier prints "-" so the cell is never blank.
std::string_view or_dash(std::string_view text) { return text.empty() ? "-" : text; }

// Draws the title block and the summary boxes; gives how far below their usual place the
// boxes end.
double draw_title_block(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    const MeasureText regular = measure_in(pdf, Font::F1);
    const MeasureText bold = measure_in(pdf, Font::F2);
    constexpr double kTitleWidth = kContentRight - kTitleX;
    pdf.draw_logo(540.0, 100.0, 25.0);
    const std::vector<std::string> title =
        line_cell(bold, 17.0, fmt::format("{} - {} - BOQ Advice", quote.code, quote.title),
                  kTitleWidth, kTitleMaxLines);
    pdf.draw_lines(title, kTitleX, 552.0, kTitleStep, 17.0, Font::F2, kInk);
    // shift collects how far wrapped title lines push later parts down; the project line and the
    // rule both move by it.
    double shift = extra_lines(title.size(), kTitleStep);
    const std::vector<std::string> project =
        line_cell(regular, 8.5, fmt::format("Project: {} | Generated: {}", quote.code, date),
                  kTitleWidth, kProjectMaxLines);
    pdf.draw_lines(project, kTitleX, 535.0 - shift, kProjectStep, 8.5, Font::F1, grey(0.32));
    shift += extra_lines(project.size(), kProjectStep);
    pdf.draw_line(kContentLeft, 520.0 - shift, kContentRight, 520.0 - shift, 1.4, kInk);

    struct SummaryBox {
        double x;
        double width;
        std::string_view label;
        double value_x;
        CellText value;
    };
    // Each value is measured against the room from its x to its box's right edge; the categories
    // box gives 232 - 216 = 16 points.
    const auto value = [&bold](double x, double right, const std::string& text) {
        return amount_cell(bold, 9.0, text, right - x, kBoxMaxLines);
    };
    const std::array<SummaryBox, 2> boxes{
        {{kContentLeft, 100.0, "TOTAL QUANTITY", 108.0,
          value(108.0, kContentLeft + 100.0, boq_quantity(total_quantity(quote.sections)))},
         {144.0, 88.0, "CATEGORIES", 216.0,
          value(216.0, 144.0 + 88.0, fmt::format("{}", quote.sections.size()))}}};
    // Growth follows whichever box wrapped more, so the two boxes stay equally tall.
    const double growth = extra_lines(
        std::max(boxes[0].value.lines.size(), boxes[1].value.lines.size()), kSmallestStep);
    for (const SummaryBox& box : boxes) {
        // The bottom moves down by growth while the height grows by it, so the top edge stays at
        // 510 - shift and the labels keep their baseline.
        pdf.fill_rect(box.x, 490.0 - shift - growth, box.width, 20.0 + growth, {0.97, 0.97, 0.96});
        pdf.stroke_rect(box.x, 490.0 - shift - growth, box.width, 20.0 + growth, kBoxOutline);
        pdf.draw_text(box.label, box.x + 6.0, 497.0 - shift, 6.5, Font::F1, grey(0.35));
        pdf.draw_lines(box.value.lines, box.value_x, 497.0 - shift, kSmallestStep, box.value.size,
                       Font::F2, kInk);
    }
    return shift + growth;
}

void draw_section_head(PdfBuilder& pdf, const QuoteSection& section) {
    // Checked before anything is drawn, so the bar and the header row below it start on the same
    // page.
    pdf.ensure_space(58.0);
    double y = pdf.y();
    pdf.fill_rect(kContentLeft, y - 18.0, kContentWidth, 20.0, grey(0.12));
    pdf.draw_lines(
        line_cell(measure_in(pdf, Font::F2), 9.5, section.title, kUnitsX - kBarGap - 44.0, 1), 44.0,
        y - 11.0, kRowStep, 9.5, Font::F2, kWhite);
    const CellText units =
        amount_cell(measure_in(pdf, Font::F1), 7.5,
                    boq_quantity(section_quantity(section)) + " units", kContentRight - kUnitsX, 1);
    pdf.draw_lines(units.lines, kUnitsX, y - 11.0, kRowStep, units.size, Font::F1, grey(0.88));
    y -= 18.0;

    pdf.fill_rect(kContentLeft, y - 17.0, kContentWidth, 17.0, grey(0.93));
    pdf.stroke_rect(kContentLeft, y - 17.0, kContentWidth, 17.0, kBoxOutline);
    for (const TableColumn& column : boq::kColumns) {
        pdf.draw_text(column.header, column.header_x, y - 11.0, 6.7, Font::F2, grey(0.16));
    }
    // The cursor is left under the header row, ready for the first item.
    pdf.set_y(y - 17.0);
}

void draw_item_row(PdfBuilder& pdf, const LineItem& item) {
    using namespace boq;
    const MeasureText regular = measure_in(pdf, Font::F1);
    const MeasureText bold = measure_in(pdf, Font::F2);
    const std::vector<std::string> code_lines =
        line_cell(bold, 7.4, or_dash(item.code), cell_width(kCode, kBrand.rule_x), kRowMaxLines);
    const std::vector<std::string> brand_lines = line_cell(
        regular, 7.2, or_dash(item.supplier), cell_width(kBrand, kOrderCode.rule_x), kRowMaxLines);
    const std::vector<std::string> lines = wrap_cell(
        regular, 7.2, item.item, cell_width(kDescription, kQuantity.rule_x), 72, kRowMaxLines);
    const CellText quantity = amount_cell(bold, 7.5, boq_quantity(item.quantity),
                                          cell_width(kQuantity, kContentRight), kRowMaxLines);
    const std::size_t line_count =
        std::max({code_lines.size(), brand_lines.size(), lines.size(), quantity.lines.size()});
    // A row with two lines in any cell is 26 points tall, and every other row is 18.
    const double h = line_count == 2 ? 26.0 : 18.0;

    // The row is placed only after its height is known, so a page break moves the whole row to the
    // next page.
    pdf.ensure_space(h + 20.0);
    const double y = pdf.y();
    pdf.stroke_rect(kContentLeft, y - h, kContentWidth, h, grey(0.84));
    // The first column's left edge is the row outline itself, so the rules start from the second
    // column.
    for (const TableColumn& column : std::span(kColumns).subspan(1)) {
        pdf.draw_line(column.rule_x, y, column.rule_x, y - h, 0.5, grey(0.86));
    }
    const double baseline = y - 12.0;
    pdf.draw_lines(code_lines, kCode.cell_x, baseline, kRowStep, 7.4, Font::F2, kInk);
    pdf.draw_lines(brand_lines, kBrand.cell_x, baseline, kRowStep, 7.2, Font::F1, kCellText);
    // No field feeds the order code column.
    pdf.draw_text("-", kOrderCode.cell_x, baseline, 7.2, Font::F1, kCellText);
    pdf.draw_lines(lines, kDescription.cell_x, baseline, kRowStep, 7.2, Font::F1, kInk);
    pdf.draw_lines(quantity.lines, kQuantity.cell_x, baseline, kRowStep, quantity.size, Font::F2,
                   kInk);
    pdf.set_y(y - h);
}

}  // namespace

void draw_boq_advice(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    const double shift = draw_title_block(pdf, quote, date);
    pdf.set_y(474.0 - shift);
    for (const QuoteSection& section : quote.sections) {
        draw_section_head(pdf, section);
        for (const LineItem& item : section.items) {
            draw_item_row(pdf, item);
        }
        // A 10-point gap separates each section from the next head.
        pdf.set_y(pdf.y() - 10.0);
    }
}

}  // namespace rudi::pdf
