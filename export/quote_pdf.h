#pragma once

#include <string>
#include <string_view>

#include "core/records/quote.h"
#include "export/document_type.h"

namespace rudi::pdf {

// The complete PDF file of the quote in the document type, dated with today's UTC date.
std::string render_quote_pdf(const Quote& quote, DocumentType document_type);

// The same, dated with `date` ("%Y-%m-%d").
std::string render_quote_pdf(const Quote& quote, DocumentType document_type, std::string_view date);

}  // namespace rudi::pdf
