/*
 * Draws the portrait indicative quote page onto a PdfBuilder: a title block with four summary
 * boxes, then for each section a dark bar with its subtotal, a strip of column headers and one row
 * per line item, and finally a grand total box and a disclaimer. Each part reads the builder's
 * current y, asks ensure_space for room, draws downward from there and sets y to its own bottom,
 * so the parts must run in the order draw_indicative_quote calls them. Wrapped text makes a block
 * taller by extra_lines of its line count, and everything below moves down by that amount.
 */
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/records/quote_total.h"
#include "export/fixed_number.h"
#include "export/pdf_layouts.h"
#include "export/quote_figures.h"

namespace rudi::pdf {
namespace {

constexpr Rgb kColumnRule = grey(0.86);
using indicative::kContentRight;
using indicative::kContentWidth;
constexpr std::string_view kDisclaimer =
    "This is an indicative specification with costings for discussion and planning purposes "
    "only. Final formal quotation to be issued separately.";

// A title too long for the page wraps; the lines below it move down by its extra lines.
constexpr double kTitleX = 146.0;
// Title lines are 14 apart, so a three-line title moves the rule and the boxes down by
// extra_lines(3, 14) = 28.
constexpr double kTitleStep = 14.0;
constexpr std::size_t kTitleMaxLines = 16;
// Lines of a box's amount wrapped at the smallest size; the box grows down by the extra ones.
constexpr double kSmallestStep = 6.0;
// Caps a wrapped amount at four lines, so a box grows by at most 3 × 6 = 18 points.
constexpr std::size_t kBoxMaxLines = 4;
// The lines of a table row.
constexpr double kRowStep = 10.0;
// URL lines are drawn 9 apart, but the row height counts 10 per extra line, so a three-line URL
// ends 2 points above where the row's height allows for it.
constexpr double kUrlStep = 9.0;
constexpr std::size_t kRowMaxLines = 3;
// The section bar's title ends this far before its subtotal.
constexpr double kSubtotalX = 430.0;
// With a title starting at x 46, the bar's title gets 430 − 8 − 46 = 376 points of width.
constexpr double kBarGap = 8.0;

// The currency text unchanged, one blank, the amount with two decimals.
std::string money_text(std::string_view currency, double amount) {
    std::string text(currency);
    text += ' ';
    append_fixed_number(text, amount, 2);
    return text;
}

// Draws the title block and the summary boxes; gives how far below their usual place the
// boxes end.
double draw_title_block(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    const MeasureText regular = measure_in(pdf, Font::F1);
    const MeasureText bold = measure_in(pdf, Font::F2);
    pdf.draw_logo(782.0, 94.0, 23.5);
    pdf.draw_text("Indicative Spec / Costing", kTitleX, 795.0, 18.0, Font::F2, kInk);
    const std::vector<std::string> title =
        line_cell(regular, 12.0, quote.title, kContentRight - kTitleX, kTitleMaxLines);
    pdf.draw_lines(title, kTitleX, 775.0, kTitleStep, 12.0, Font::F1, grey(0.28));
    // Zero for a one-line title. The rule and all four boxes are drawn this much lower.
    const double shift = extra_lines(title.size(), kTitleStep);
    pdf.draw_line(kContentLeft, 758.0 - shift, kContentRight, 758.0 - shift, 1.6, kInk);

    const std::string total = money_text(quote.currency, grand_total(quote.sections));
    struct SummaryBox {
        double x;
        std::string_view label;
        CellText value;
    };
    const auto value = [&bold](std::string_view text) {
        return amount_cell(bold, 9.0, text, 116.0, kBoxMaxLines);
    };
    const std::array<SummaryBox, 4> boxes{{{kContentLeft, "Quote Code", value(quote.code)},
                                           {168.0, "Currency", value(quote.currency)},
                                           {300.0, "Generated", value(date)},
                                           {432.0, "Grand Total", value(total)}}};
    // All boxes share the height of the tallest value, so their bottoms line up. Starting at 1
    // keeps the lines − 1 in extra_lines from wrapping if every value came back with no lines.
    std::size_t value_lines = 1;
    for (const SummaryBox& box : boxes) {
        value_lines = std::max(value_lines, box.value.lines.size());
    }
    const double growth = extra_lines(value_lines, kSmallestStep);
    for (const SummaryBox& box : boxes) {
        // The top stays at 742 − shift. Growth only extends the box downward, under the label and
        // the first value line.
        pdf.fill_rect(box.x, 710.0 - shift - growth, 124.0, 32.0 + growth, {0.97, 0.97, 0.95});
        pdf.stroke_rect(box.x, 710.0 - shift - growth, 124.0, 32.0 + growth, kBoxOutline);
        pdf.draw_text(box.label, box.x + 8.0, 730.0 - shift, 7.0, Font::F2, grey(0.34));
        pdf.draw_lines(box.value.lines, box.x + 8.0, 716.0 - shift, kSmallestStep, box.value.size,
                       Font::F2, kInk);
    }
    // The caller starts the first section at 684 minus this sum, 26 points below the bottom of the
    // boxes.
    return shift + growth;
}

void draw_section_head(PdfBuilder& pdf, const Quote& quote, const QuoteSection& section) {
    const MeasureText bold = measure_in(pdf, Font::F2);
    // Asks for 74 points, more than the 40 that the bar and the header strip take themselves.
    pdf.ensure_space(74.0);
    double y = pdf.y();
    pdf.fill_rect(kContentLeft, y - 18.0, kContentWidth, 22.0, {0.09, 0.11, 0.14});
    // The title gets one line and must end kBarGap before the subtotal's x.
    pdf.draw_lines(line_cell(bold, 10.0, section.title, kSubtotalX - kBarGap - 46.0, 1), 46.0,
                   y - 11.0, kRowStep, 10.0, Font::F2, kWhite);
    // Drawn at the size amount_cell returns in subtotal.size, which is not necessarily 8.
    const CellText subtotal =
        amount_cell(bold, 8.0, "Subtotal " + money_text(quote.currency, section_subtotal(section)),
                    kContentRight - kSubtotalX, 1);
    pdf.draw_lines(subtotal.lines, kSubtotalX, y - 11.0, kRowStep, subtotal.size, Font::F2,
                   grey(0.91));
    y -= 22.0;

    pdf.fill_rect(kContentLeft, y - 18.0, kContentWidth, 18.0, {0.93, 0.93, 0.91});
    pdf.stroke_rect(kContentLeft, y - 18.0, kContentWidth, 18.0, kBoxOutline);
    for (const TableColumn& column : indicative::kColumns) {
        pdf.draw_text(column.header, column.header_x, y - 12.0, 7.0, Font::F2, grey(0.3));
    }
    // Rows start at the bottom of the header strip.
    pdf.set_y(y - 18.0);
}

void draw_item_row(PdfBuilder& pdf, const Quote& quote, const LineItem& item) {
    using namespace indicative;
    const MeasureText regular = measure_in(pdf, Font::F1);
    const MeasureText bold = measure_in(pdf, Font::F2);
    const std::vector<std::string> item_lines =
        wrap_cell(regular, 8.2, item.item, cell_width(kItem, kSupplier.rule_x), 30, kRowMaxLines);
    const std::vector<std::string> supplier_lines =
        line_cell(regular, 8.0, item.supplier, cell_width(kSupplier, kUrl.rule_x), kRowMaxLines);
    const std::vector<std::string> url_lines =
        wrap_cell(regular, 7.0, item.url, cell_width(kUrl, kQuantity.rule_x), 35, kRowMaxLines);
    const CellText quantity = amount_cell(bold, 8.0, fixed_number(item.quantity, 2),
                                          cell_width(kQuantity, kPrice.rule_x), kRowMaxLines);
    const CellText price = amount_cell(regular, 7.5, money_text(quote.currency, item.price),
                                       cell_width(kPrice, kTotal.rule_x), kRowMaxLines);
    const CellText total =
        amount_cell(bold, 7.5, money_text(quote.currency, item.quantity * item.price),
                    cell_width(kTotal, kContentRight), kRowMaxLines);
    // The row is as tall as its tallest cell. For example, three item lines give h = 18 + 20 = 38.
    const std::size_t line_count =
        std::max({item_lines.size(), supplier_lines.size(), url_lines.size(), quantity.lines.size(),
                  price.lines.size(), total.lines.size()});
    const double h = 18.0 + extra_lines(line_count, kRowStep);

    // Asks for 20 points more than the row itself needs.
    pdf.ensure_space(h + 20.0);
    const double y = pdf.y();
    pdf.stroke_rect(kContentLeft, y - h, kContentWidth, h, grey(0.85));
    // Skips the first column, because its left edge is the side of the row's outline drawn just
    // above.
    for (const TableColumn& column : std::span(kColumns).subspan(1)) {
        pdf.draw_line(column.rule_x, y, column.rule_x, y - h, 0.5, kColumnRule);
    }
    const double baseline = y - 12.0;
    pdf.draw_lines(item_lines, kItem.cell_x, baseline, kRowStep, 8.2, Font::F1, kInk);
    pdf.draw_lines(supplier_lines, kSupplier.cell_x, baseline, kRowStep, 8.0, Font::F1, grey(0.12));
    pdf.draw_lines(url_lines, kUrl.cell_x, baseline, kUrlStep, 7.0, Font::F1, grey(0.18));
    pdf.draw_lines(quantity.lines, kQuantity.cell_x, baseline, kRowStep, quantity.size, Font::F2,
                   kInk);
    pdf.draw_lines(price.lines, kPrice.cell_x, baseline, kRowStep, price.size, Font::F1, kInk);
    pdf.draw_lines(total.lines, kTotal.cell_x, baseline, kRowStep, total.size, Font::F2, kInk);
    pdf.set_y(y - h);
}

void draw_grand_total(PdfBuilder& pdf, const Quote& quote) {
    // The text starts at 374 and the box ends at 360 + 180 = 540, so the amount gets 166 points of
    // width.
    const CellText total = amount_cell(measure_in(pdf, Font::F2), 15.0,
                                       money_text(quote.currency, grand_total(quote.sections)),
                                       540.0 - 374.0, kBoxMaxLines);
    const double growth = extra_lines(total.lines.size(), kSmallestStep);
    pdf.ensure_space(90.0 + growth);
    // The box's top edge, at y + 10, is the builder's current y.
    const double y = pdf.y() - 10.0;
    pdf.fill_rect(360.0, y - 34.0 - growth, 180.0, 44.0 + growth, {0.95, 0.95, 0.93});
    pdf.stroke_rect(360.0, y - 34.0 - growth, 180.0, 44.0 + growth, kBoxOutline);
    pdf.draw_text("Grand Total", 374.0, y - 6.0, 8.0, Font::F2, grey(0.32));
    pdf.draw_lines(total.lines, 374.0, y - 24.0, kSmallestStep, total.size, Font::F2, kInk);
    // Leaves 32 points between the bottom of the box (y − 34 − growth) and the next content.
    pdf.set_y(y - 66.0 - growth);
}

void draw_disclaimer(PdfBuilder& pdf) {
    // The disclaimer is one unwrapped line. It does not move y, so it must be the last thing
    // drawn.
    pdf.ensure_space(46.0);
    const double y = pdf.y();
    pdf.draw_line(kContentLeft, y, kContentRight, y, 0.8, grey(0.72));
    pdf.draw_text(kDisclaimer, kContentLeft, y - 18.0, 8.0, Font::F1, grey(0.34));
}

}  // namespace

void draw_indicative_quote(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    const double shift = draw_title_block(pdf, quote, date);
    pdf.set_y(684.0 - shift);
    for (const QuoteSection& section : quote.sections) {
        draw_section_head(pdf, quote, section);
        for (const LineItem& item : section.items) {
            draw_item_row(pdf, quote, item);
        }
        // Leaves a 12-point gap after each section's last row, before the next section's bar.
        pdf.set_y(pdf.y() - 12.0);
    }
    draw_grand_total(pdf, quote);
    draw_disclaimer(pdf);
}

}  // namespace rudi::pdf
