#pragma once

#include <string>
#include <string_view>

#include "core/records/quote.h"

namespace rudi::xlsx {

// The text of "xl/worksheets/sheet1.xml" for each document type; `date` is the title block's
// date text (export_date_text).
std::string build_indicative_sheet_xml(const Quote& quote, std::string_view date);
std::string build_boq_sheet_xml(const Quote& quote, std::string_view date);

}  // namespace rudi::xlsx
