/*
 * Turns each quote record type into compact JSON by handing it to json::write_fields, which
 * appends to the caller's string; the tests pin key order, number formats and escaping.
 */
#include "base/json/write_fields.h"
#include "core/records/quote_json.h"
#include "core/records/quote_shapes.h"

namespace rudi {

// Nothing in out is cleared first, so a caller can build an array from several records.
void serialize_line_item(const LineItem& item, std::string& out) { json::write_fields(item, out); }

void serialize_quote_section(const QuoteSection& section, std::string& out) {
    json::write_fields(section, out);
}

void serialize_quote(const Quote& quote, std::string& out) { json::write_fields(quote, out); }

void serialize_quote_summary(const QuoteSummary& summary, std::string& out) {
    json::write_fields(summary, out);
}

void serialize_quote_tombstone(const QuoteTombstone& tombstone, std::string& out) {
    json::write_fields(tombstone, out);
}

}  // namespace rudi
