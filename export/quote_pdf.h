#pragma once

#include <string>
#include <string_view>

#include "core/records/quote.h"

namespace rudi::pdf {

// The complete PDF file of the quote: BOQ Advice when the document type is exactly "boq",
// the Indicative Quote for every other text. Dated with today's UTC date.
std::string render_quote_pdf(const Quote& quote, std::string_view document_type);

// The same, dated with `date` ("%Y-%m-%d").
std::string render_quote_pdf(const Quote& quote, std::string_view document_type,
                             std::string_view date);

}  // namespace rudi::pdf
