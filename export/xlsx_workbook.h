#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/records/quote.h"
#include "core/result.h"

namespace rudi::xlsx {

// The bytes of the whole workbook: the five fixed parts and the worksheet of the document type
// ("boq" selects the BOQ Advice, any other text the Indicative Quote). `now` gives both the
// entries' modification time and the title block's date.
Result<std::string> build_xlsx_workbook(const Quote& quote, std::string_view document_type,
                                        std::chrono::system_clock::time_point now);

}  // namespace rudi::xlsx
