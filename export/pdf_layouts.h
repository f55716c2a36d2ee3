#pragma once

#include <string_view>

#include "core/records/quote.h"
#include "export/pdf_builder.h"

namespace rudi::pdf {

// The portrait A4 page set with costings; `date` is the "Generated" text.
constexpr double kPortraitWidth = 595.0;
constexpr double kPortraitHeight = 842.0;
void draw_indicative_quote(PdfBuilder& pdf, const Quote& quote, std::string_view date);

// The landscape A4 page set with quantities and product details only.
constexpr double kLandscapeWidth = 842.0;
constexpr double kLandscapeHeight = 595.0;
void draw_boq_advice(PdfBuilder& pdf, const Quote& quote, std::string_view date);

}  // namespace rudi::pdf
