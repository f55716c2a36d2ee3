#include "core/json/record.h"
#include "core/records/quote_json.h"
#include "core/records/quote_specs.h"

namespace rudi {

namespace {

Status read_line_item_field(json::Reader& r, LineItem& item, std::size_t field) {
    switch (field) {
        case 0: return json::read_into(r.read_string(), item.id);
        case 1: return json::read_into(r.read_string(), item.code);
        case 2: return json::read_into(r.read_string(), item.item);
        case 3: return json::read_into(r.read_string(), item.supplier);
        case 4: return json::read_into(r.read_string(), item.url);
        case 5: return json::read_into(r.read_f64(), item.quantity);
        default: return json::read_into(r.read_f64(), item.price);
    }
}

Result<LineItem> deserialize_line_item(json::Reader& r) {
    return json::read_record<LineItem>(r, quote_specs::line_item, read_line_item_field);
}

Status read_section_field(json::Reader& r, QuoteSection& section, std::size_t field) {
    switch (field) {
        case 0: return json::read_into(r.read_string(), section.id);
        case 1: return json::read_into(r.read_string(), section.title);
        default: return json::read_list(r, section.items, deserialize_line_item);
    }
}

Result<QuoteSection> deserialize_quote_section(json::Reader& r) {
    return json::read_record<QuoteSection>(r, quote_specs::section, read_section_field);
}

Status read_quote_field(json::Reader& r, Quote& quote, std::size_t field) {
    switch (field) {
        case 0: return json::read_into(r.read_string(), quote.id);
        case 1: return json::read_into(r.read_string(), quote.title);
        case 2: return json::read_into(r.read_string(), quote.code);
        case 3: return json::read_into(r.read_string(), quote.currency);
        case 4: return json::read_into(r.read_string(), quote.createdAt);
        case 5: return json::read_into(r.read_string(), quote.updatedAt);
        default: return json::read_list(r, quote.sections, deserialize_quote_section);
    }
}

}  // namespace

Result<Quote> deserialize_quote(std::string_view text) {
    json::Reader r(text);
    auto quote = json::read_record<Quote>(r, quote_specs::quote, read_quote_field);
    if (!quote) return quote;
    if (auto s = r.finish(); !s) return fail(std::move(s.error()));
    return quote;
}

}  // namespace rudi
