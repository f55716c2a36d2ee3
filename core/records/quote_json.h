#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"
#include "core/records/quote.h"

namespace rudi {

// Writers: append the compact JSON object of one record.
void serialize_quote(const Quote& quote, std::string& out);
void serialize_quote_section(const QuoteSection& section, std::string& out);
void serialize_line_item(const LineItem& item, std::string& out);
void serialize_quote_summary(const QuoteSummary& summary, std::string& out);
void serialize_quote_tombstone(const QuoteTombstone& tombstone, std::string& out);

// The stored form: one pass over the text straight into the records. Faults end with
// " at line L column C".
Result<Quote> deserialize_quote(std::string_view text);
// The grand total of the stored form (grand_total of its sections), with the very value and
// faults that reading the whole quote gives, but without building it.
Result<double> deserialize_quote_total(std::string_view text);
// The same for a text in the writer's exact form only, nullopt for any other. Its one pass
// checks every text inside as UTF-8 and admits nothing but ASCII outside them, so a text that
// gives a total is valid UTF-8 throughout.
std::optional<double> written_quote_total(std::string_view text);

// The argument form: faults carry no position.
Result<Quote> quote_from_value(const json::Object& object);
Result<Quote> quote_from_array_value(const json::Array& array);
// Any JSON value: objects and arrays go to the two readers above, every other kind is
// "invalid type: <found>, expected struct Quote".
Result<Quote> quote_from_any_value(const json::Value& value);

Result<QuoteSection> quote_section_from_value(const json::Object& object);
Result<QuoteSection> quote_section_from_array_value(const json::Array& array);
Result<LineItem> line_item_from_value(const json::Object& object);
Result<LineItem> line_item_from_array_value(const json::Array& array);

}  // namespace rudi
