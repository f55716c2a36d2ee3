#include "core/json/record.h"
#include "core/records/quote_json.h"
#include "core/records/quote_specs.h"

namespace rudi {

namespace {

Status read_line_item_field(json::Reader& r, LineItem& item, std::size_t field) {
    switch (field) {
        case 0:
            return r.read_string_into(item.id);
        case 1:
            return r.read_string_into(item.code);
        case 2:
            return r.read_string_into(item.item);
        case 3:
            return r.read_string_into(item.supplier);
        case 4:
            return r.read_string_into(item.url);
        case 5:
            return json::read_into(r.read_f64(), item.quantity);
        default:
            return json::read_into(r.read_f64(), item.price);
    }
}

Status deserialize_line_item(json::Reader& r, LineItem& item) {
    return json::read_record_into(r, quote_specs::line_item, item, read_line_item_field);
}

// The line items of every section gather in one scratch list, so that each section's list
// is allocated once.
Status deserialize_quote_section(json::Reader& r, QuoteSection& section,
                                 std::vector<LineItem>& scratch) {
    const auto read_field = [&scratch](json::Reader& reader, QuoteSection& into,
                                       std::size_t field) -> Status {
        switch (field) {
            case 0:
                return reader.read_string_into(into.id);
            case 1:
                return reader.read_string_into(into.title);
            default:
                return json::read_list(reader, into.items, deserialize_line_item, scratch);
        }
    };
    return json::read_record_into(r, quote_specs::section, section, read_field);
}

Status read_quote_field(json::Reader& r, Quote& quote, std::size_t field,
                        std::vector<LineItem>& scratch) {
    switch (field) {
        case 0:
            return r.read_string_into(quote.id);
        case 1:
            return r.read_string_into(quote.title);
        case 2:
            return r.read_string_into(quote.code);
        case 3:
            return r.read_string_into(quote.currency);
        case 4:
            return r.read_string_into(quote.createdAt);
        case 5:
            return r.read_string_into(quote.updatedAt);
        default:
            return json::read_list(r, quote.sections,
                                   [&scratch](json::Reader& reader, QuoteSection& section) {
                                       return deserialize_quote_section(reader, section, scratch);
                                   });
    }
}

}  // namespace

Result<Quote> deserialize_quote(std::string_view text) {
    json::Reader r(text);
    std::vector<LineItem> scratch;
    const auto read_field = [&scratch](json::Reader& reader, Quote& quote, std::size_t field) {
        return read_quote_field(reader, quote, field, scratch);
    };
    auto quote = json::read_record<Quote>(r, quote_specs::quote, read_field);
    if (!quote) return quote;
    if (auto s = r.finish(); !s) return fail(std::move(s.error()));
    return quote;
}

}  // namespace rudi
