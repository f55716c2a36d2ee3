#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/records/quote_total.h"
#include "export/fixed_number.h"
#include "export/pdf_layouts.h"
#include "export/pdf_text.h"
#include "export/quote_figures.h"

namespace rudi::pdf {
namespace {

constexpr Rgb kInk = grey(0.05);
constexpr Rgb kBoxOutline = grey(0.82);
constexpr Rgb kColumnRule = grey(0.86);
using indicative::kContentRight;
constexpr double kContentWidth = kContentRight - kContentLeft;
constexpr std::string_view kDisclaimer =
    "This is an indicative specification with costings for discussion and planning purposes "
    "only. Final formal quotation to be issued separately.";

// The currency text unchanged, one blank, the amount with two decimals.
std::string money_text(std::string_view currency, double amount) {
    std::string text(currency);
    text += ' ';
    append_fixed_number(text, amount, 2);
    return text;
}

void draw_title_block(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    pdf.draw_logo(782.0, 94.0, 23.5);
    pdf.draw_text("Indicative Spec / Costing", 146.0, 795.0, 18.0, Font::F2, kInk);
    pdf.draw_text(quote.title, 146.0, 775.0, 12.0, Font::F1, grey(0.28));
    pdf.draw_line(kContentLeft, 758.0, kContentRight, 758.0, 1.6, kInk);

    const std::string total = money_text(quote.currency, grand_total(quote.sections));
    struct SummaryBox {
        double x;
        std::string_view label;
        std::string_view value;
    };
    const std::array<SummaryBox, 4> boxes{{{kContentLeft, "Quote Code", quote.code},
                                           {168.0, "Currency", quote.currency},
                                           {300.0, "Generated", date},
                                           {432.0, "Grand Total", total}}};
    for (const SummaryBox& box : boxes) {
        pdf.fill_rect(box.x, 710.0, 124.0, 32.0, {0.97, 0.97, 0.95});
        pdf.stroke_rect(box.x, 710.0, 124.0, 32.0, kBoxOutline);
        pdf.draw_text(box.label, box.x + 8.0, 730.0, 7.0, Font::F2, grey(0.34));
        pdf.draw_text(box.value, box.x + 8.0, 716.0, 9.0, Font::F2, kInk);
    }
}

void draw_section_head(PdfBuilder& pdf, const Quote& quote, const QuoteSection& section) {
    pdf.ensure_space(74.0);
    double y = pdf.y();
    pdf.fill_rect(kContentLeft, y - 18.0, kContentWidth, 22.0, {0.09, 0.11, 0.14});
    pdf.draw_text(section.title, 46.0, y - 11.0, 10.0, Font::F2, kWhite);
    pdf.draw_text("Subtotal " + money_text(quote.currency, section_subtotal(section)), 430.0,
                  y - 11.0, 8.0, Font::F2, grey(0.91));
    y -= 22.0;

    pdf.fill_rect(kContentLeft, y - 18.0, kContentWidth, 18.0, {0.93, 0.93, 0.91});
    pdf.stroke_rect(kContentLeft, y - 18.0, kContentWidth, 18.0, kBoxOutline);
    for (const TableColumn& column : indicative::kColumns) {
        pdf.draw_text(column.header, column.header_x, y - 12.0, 7.0, Font::F2, grey(0.3));
    }
    pdf.set_y(y - 18.0);
}

void draw_item_row(PdfBuilder& pdf, const Quote& quote, const LineItem& item) {
    const std::vector<std::string> item_lines = wrap_words(item.item, 30, 3);
    const std::vector<std::string> url_lines = wrap_words(item.url, 35, 3);
    const std::size_t line_count = std::max(item_lines.size(), url_lines.size());
    const double h = 18.0 + 10.0 * static_cast<double>(line_count - 1);

    pdf.ensure_space(h + 20.0);
    const double y = pdf.y();
    pdf.stroke_rect(kContentLeft, y - h, kContentWidth, h, grey(0.85));
    for (const TableColumn& column : std::span(indicative::kColumns).subspan(1)) {
        pdf.draw_line(column.rule_x, y, column.rule_x, y - h, 0.5, kColumnRule);
    }
    for (std::size_t k = 0; k < item_lines.size(); ++k) {
        pdf.draw_text(item_lines[k], indicative::kItem.cell_x,
                      y - 12.0 - 10.0 * static_cast<double>(k), 8.2, Font::F1, kInk);
    }
    pdf.draw_text(item.supplier, indicative::kSupplier.cell_x, y - 12.0, 8.0, Font::F1, grey(0.12));
    for (std::size_t k = 0; k < url_lines.size(); ++k) {
        pdf.draw_text(url_lines[k], indicative::kUrl.cell_x,
                      y - 12.0 - 9.0 * static_cast<double>(k), 7.0, Font::F1, grey(0.18));
    }
    pdf.draw_text(fixed_number(item.quantity, 2), indicative::kQuantity.cell_x, y - 12.0, 8.0,
                  Font::F2, kInk);
    pdf.draw_text(money_text(quote.currency, item.price), indicative::kPrice.cell_x, y - 12.0, 7.5,
                  Font::F1, kInk);
    pdf.draw_text(money_text(quote.currency, item.quantity * item.price), indicative::kTotal.cell_x,
                  y - 12.0, 7.5, Font::F2, kInk);
    pdf.set_y(y - h);
}

void draw_grand_total(PdfBuilder& pdf, const Quote& quote) {
    pdf.ensure_space(90.0);
    const double y = pdf.y() - 10.0;
    pdf.fill_rect(360.0, y - 34.0, 180.0, 44.0, {0.95, 0.95, 0.93});
    pdf.stroke_rect(360.0, y - 34.0, 180.0, 44.0, kBoxOutline);
    pdf.draw_text("Grand Total", 374.0, y - 6.0, 8.0, Font::F2, grey(0.32));
    pdf.draw_text(money_text(quote.currency, grand_total(quote.sections)), 374.0, y - 24.0, 15.0,
                  Font::F2, kInk);
    pdf.set_y(y - 66.0);
}

void draw_disclaimer(PdfBuilder& pdf) {
    pdf.ensure_space(46.0);
    const double y = pdf.y();
    pdf.draw_line(kContentLeft, y, kContentRight, y, 0.8, grey(0.72));
    pdf.draw_text(kDisclaimer, kContentLeft, y - 18.0, 8.0, Font::F1, grey(0.34));
}

}  // namespace

void draw_indicative_quote(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    draw_title_block(pdf, quote, date);
    pdf.set_y(684.0);
    for (const QuoteSection& section : quote.sections) {
        draw_section_head(pdf, quote, section);
        for (const LineItem& item : section.items) {
            draw_item_row(pdf, quote, item);
        }
        pdf.set_y(pdf.y() - 12.0);
    }
    draw_grand_total(pdf, quote);
    draw_disclaimer(pdf);
}

}  // namespace rudi::pdf
