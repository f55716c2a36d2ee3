#pragma once

#include <chrono>
#include <string>

#include "base/result.h"
#include "core/records/quote.h"
#include "export/document_type.h"

namespace rudi::xlsx {

// The bytes of the whole workbook: the five fixed parts and the worksheet of the document type.
// `now` gives both the entries' modification time and the title block's date.
Result<std::string> build_xlsx_workbook(const Quote& quote, DocumentType document_type,
                                        std::chrono::system_clock::time_point now);

}  // namespace rudi::xlsx
