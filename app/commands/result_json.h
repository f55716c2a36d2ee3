#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records/quote.h"

namespace rudi {

// A command's result as the JSON text of its answer, written by the record writers.
std::string result_json(const Quote& quote);
std::string result_json(const std::vector<Quote>& quotes);
std::string result_json(const std::vector<QuoteSummary>& summaries);
std::string result_json(const std::vector<QuoteTombstone>& tombstones);
// A text result is one JSON string.
std::string result_json(std::string_view text);
// What a command without a result answers.
std::string no_result_json();

}  // namespace rudi
