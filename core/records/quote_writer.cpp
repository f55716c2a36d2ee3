#include "base/json/writer.h"
#include "core/records/quote_json.h"

namespace rudi {

namespace {

// Each member is written with its key, quotes and colon, and the comma before it, as one piece.
void text_member(std::string_view quoted_key_colon, const std::string& value, std::string& out) {
    out += quoted_key_colon;
    json::write_string(value, out);
}

void f64_member(std::string_view quoted_key_colon, double value, std::string& out) {
    out += quoted_key_colon;
    json::write_f64(value, out);
}

template <class T, class Write>
void list(const std::vector<T>& elements, Write write, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out += ',';
        write(elements[i], out);
    }
    out += ']';
}

}  // namespace

void serialize_line_item(const LineItem& item, std::string& out) {
    text_member("{\"id\":", item.id, out);
    text_member(",\"code\":", item.code, out);
    text_member(",\"item\":", item.item, out);
    text_member(",\"supplier\":", item.supplier, out);
    text_member(",\"url\":", item.url, out);
    f64_member(",\"quantity\":", item.quantity, out);
    f64_member(",\"price\":", item.price, out);
    out += '}';
}

void serialize_quote_section(const QuoteSection& section, std::string& out) {
    text_member("{\"id\":", section.id, out);
    text_member(",\"title\":", section.title, out);
    out += ",\"items\":";
    list(section.items, serialize_line_item, out);
    out += '}';
}

void serialize_quote(const Quote& quote, std::string& out) {
    text_member("{\"id\":", quote.id, out);
    text_member(",\"title\":", quote.title, out);
    text_member(",\"code\":", quote.code, out);
    text_member(",\"currency\":", quote.currency, out);
    text_member(",\"createdAt\":", quote.createdAt, out);
    text_member(",\"updatedAt\":", quote.updatedAt, out);
    out += ",\"sections\":";
    list(quote.sections, serialize_quote_section, out);
    out += '}';
}

void serialize_quote_summary(const QuoteSummary& summary, std::string& out) {
    text_member("{\"id\":", summary.id, out);
    text_member(",\"title\":", summary.title, out);
    text_member(",\"code\":", summary.code, out);
    text_member(",\"currency\":", summary.currency, out);
    f64_member(",\"grandTotal\":", summary.grandTotal, out);
    text_member(",\"updatedAt\":", summary.updatedAt, out);
    out += '}';
}

void serialize_quote_tombstone(const QuoteTombstone& tombstone, std::string& out) {
    text_member("{\"id\":", tombstone.id, out);
    text_member(",\"deletedAt\":", tombstone.deletedAt, out);
    out += '}';
}

}  // namespace rudi
