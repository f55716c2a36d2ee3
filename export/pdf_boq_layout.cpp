#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "export/fixed_number.h"
#include "export/pdf_layouts.h"
#include "export/pdf_text.h"
#include "export/quote_figures.h"

namespace rudi::pdf {
namespace {

constexpr Rgb kInk = grey(0.05);
constexpr Rgb kBoxOutline = grey(0.82);
constexpr Rgb kCellText = grey(0.08);
using boq::kContentRight;
constexpr double kContentWidth = kContentRight - kContentLeft;

// Quantities show no decimals here: 2.5 reads 2 and 3.5 reads 4.
std::string boq_quantity(double quantity) { return fixed_number(quantity, 0); }

std::string_view or_dash(std::string_view text) { return text.empty() ? "-" : text; }

void draw_title_block(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    pdf.draw_logo(540.0, 100.0, 25.0);
    pdf.draw_text(fmt::format("{} - {} - BOQ Advice", quote.code, quote.title), 154.0, 552.0, 17.0,
                  Font::F2, kInk);
    pdf.draw_text(fmt::format("Project: {} | Generated: {}", quote.code, date), 154.0, 535.0, 8.5,
                  Font::F1, grey(0.32));
    pdf.draw_line(kContentLeft, 520.0, kContentRight, 520.0, 1.4, kInk);

    struct SummaryBox {
        double x;
        double width;
        std::string_view label;
        double value_x;
        std::string value;
    };
    const std::array<SummaryBox, 2> boxes{
        {{kContentLeft, 100.0, "TOTAL QUANTITY", 108.0,
          boq_quantity(total_quantity(quote.sections))},
         {144.0, 88.0, "CATEGORIES", 216.0, fmt::format("{}", quote.sections.size())}}};
    for (const SummaryBox& box : boxes) {
        pdf.fill_rect(box.x, 490.0, box.width, 20.0, {0.97, 0.97, 0.96});
        pdf.stroke_rect(box.x, 490.0, box.width, 20.0, kBoxOutline);
        pdf.draw_text(box.label, box.x + 6.0, 497.0, 6.5, Font::F1, grey(0.35));
        pdf.draw_text(box.value, box.value_x, 497.0, 9.0, Font::F2, kInk);
    }
}

void draw_section_head(PdfBuilder& pdf, const QuoteSection& section) {
    pdf.ensure_space(58.0);
    double y = pdf.y();
    pdf.fill_rect(kContentLeft, y - 18.0, kContentWidth, 20.0, grey(0.12));
    pdf.draw_text(section.title, 44.0, y - 11.0, 9.5, Font::F2, kWhite);
    pdf.draw_text(boq_quantity(section_quantity(section)) + " units", 752.0, y - 11.0, 7.5,
                  Font::F1, grey(0.88));
    y -= 18.0;

    pdf.fill_rect(kContentLeft, y - 17.0, kContentWidth, 17.0, grey(0.93));
    pdf.stroke_rect(kContentLeft, y - 17.0, kContentWidth, 17.0, kBoxOutline);
    for (const TableColumn& column : boq::kColumns) {
        pdf.draw_text(column.header, column.header_x, y - 11.0, 6.7, Font::F2, grey(0.16));
    }
    pdf.set_y(y - 17.0);
}

void draw_item_row(PdfBuilder& pdf, const LineItem& item) {
    const std::vector<std::string> lines = wrap_words(item.item, 72, 2);
    const double h = lines.size() == 2 ? 26.0 : 18.0;

    pdf.ensure_space(h + 20.0);
    const double y = pdf.y();
    pdf.stroke_rect(kContentLeft, y - h, kContentWidth, h, grey(0.84));
    for (const TableColumn& column : std::span(boq::kColumns).subspan(1)) {
        pdf.draw_line(column.rule_x, y, column.rule_x, y - h, 0.5, grey(0.86));
    }
    pdf.draw_text(or_dash(item.code), boq::kCode.cell_x, y - 12.0, 7.4, Font::F2, kInk);
    pdf.draw_text(or_dash(item.supplier), boq::kBrand.cell_x, y - 12.0, 7.2, Font::F1, kCellText);
    // No field feeds the order code column.
    pdf.draw_text("-", boq::kOrderCode.cell_x, y - 12.0, 7.2, Font::F1, kCellText);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        pdf.draw_text(lines[k], boq::kDescription.cell_x, y - 12.0 - 9.0 * static_cast<double>(k),
                      7.2, Font::F1, kInk);
    }
    pdf.draw_text(boq_quantity(item.quantity), boq::kQuantity.cell_x, y - 12.0, 7.5, Font::F2,
                  kInk);
    pdf.set_y(y - h);
}

}  // namespace

void draw_boq_advice(PdfBuilder& pdf, const Quote& quote, std::string_view date) {
    draw_title_block(pdf, quote, date);
    pdf.set_y(474.0);
    for (const QuoteSection& section : quote.sections) {
        draw_section_head(pdf, section);
        for (const LineItem& item : section.items) {
            draw_item_row(pdf, item);
        }
        pdf.set_y(pdf.y() - 10.0);
    }
}

}  // namespace rudi::pdf
