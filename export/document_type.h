#pragma once

#include <string_view>

namespace rudi {

// The two documents a quote exports to, each as PDF or as XLSX.
enum class DocumentType { IndicativeQuote, BoqAdvice };

// The export commands' `documentType` text: exactly "boq" selects the BOQ Advice, every other
// text (any other case or spacing included) the Indicative Quote.
constexpr DocumentType parse_document_type(std::string_view text) {
    return text == "boq" ? DocumentType::BoqAdvice : DocumentType::IndicativeQuote;
}

}  // namespace rudi
