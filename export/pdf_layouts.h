#pragma once

#include <array>
#include <string_view>

#include "core/records/quote.h"
#include "export/pdf_builder.h"
#include "export/pdf_cell_text.h"

namespace rudi::pdf {

// Both layouts keep the builder's left margin on either side of the page.
constexpr double kContentLeft = PdfBuilder::kLeftMargin;

// The colours of the text and of the boxes' outlines in both layouts.
constexpr Rgb kInk = grey(0.05);
constexpr Rgb kBoxOutline = grey(0.82);

// One column of a layout's item table: its header, the x of the rule on its left edge (none is
// drawn for the first column, whose edge is the table's), of its header text and of its cells.
struct TableColumn {
    std::string_view header;
    double rule_x;
    double header_x;
    double cell_x;
};

// The room a column's cells have: from where their text starts to `right`, the next column's
// rule or the table's right edge.
constexpr double cell_width(const TableColumn& column, double right) {
    return right - column.cell_x;
}

// How much taller than one line a cell of `lines` lines, `step` apart, is.
constexpr double extra_lines(std::size_t lines, double step) {
    return step * static_cast<double>(lines - 1);
}

// Texts measured in one of the builder's fonts.
inline MeasureText measure_in(const PdfBuilder& pdf, Font font) {
    return [&pdf, font](std::string_view text, double size) {
        return pdf.text_width(text, size, font);
    };
}

// The portrait A4 page set with costings; `date` is the "Generated" text.
constexpr double kPortraitWidth = 595.0;
constexpr double kPortraitHeight = 842.0;
void draw_indicative_quote(PdfBuilder& pdf, const Quote& quote, std::string_view date);

namespace indicative {
constexpr double kContentRight = kPortraitWidth - PdfBuilder::kLeftMargin;
constexpr double kContentWidth = kContentRight - kContentLeft;
constexpr TableColumn kItem{"Item", kContentLeft, 43.0, 43.0};
constexpr TableColumn kSupplier{"Supplier", 190.0, 198.0, 198.0};
constexpr TableColumn kUrl{"URL", 262.0, 268.0, 268.0};
constexpr TableColumn kQuantity{"Qty", 408.0, 416.0, 416.0};
constexpr TableColumn kPrice{"Price", 452.0, 456.0, 456.0};
constexpr TableColumn kTotal{"Total", 508.0, 514.0, 514.0};
constexpr std::array<TableColumn, 6> kColumns{kItem, kSupplier, kUrl, kQuantity, kPrice, kTotal};
}  // namespace indicative

// The landscape A4 page set with quantities and product details only.
constexpr double kLandscapeWidth = 842.0;
constexpr double kLandscapeHeight = 595.0;
void draw_boq_advice(PdfBuilder& pdf, const Quote& quote, std::string_view date);

namespace boq {
constexpr double kContentRight = kLandscapeWidth - PdfBuilder::kLeftMargin;
constexpr double kContentWidth = kContentRight - kContentLeft;
constexpr TableColumn kCode{"CODE", kContentLeft, 42.0, 42.0};
constexpr TableColumn kBrand{"BRAND", 106.0, 112.0, 112.0};
constexpr TableColumn kOrderCode{"ORDER CODE", 216.0, 222.0, 222.0};
constexpr TableColumn kDescription{"DESCRIPTION", 356.0, 362.0, 362.0};
constexpr TableColumn kQuantity{"QTY", 768.0, 776.0, 780.0};
constexpr std::array<TableColumn, 5> kColumns{kCode, kBrand, kOrderCode, kDescription, kQuantity};
}  // namespace boq

}  // namespace rudi::pdf
