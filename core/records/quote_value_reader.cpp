#include "base/json/from_value.h"
#include "base/json/record.h"
#include "core/records/quote_json.h"
#include "core/records/quote_shapes.h"

namespace rudi {

namespace {

Status line_item_field(const json::Value& v, LineItem& item, std::size_t field) {
    switch (field) {
        case 0:
            return json::read_into(json::string_from_value(v), item.id);
        case 1:
            return json::read_into(json::string_from_value(v), item.code);
        case 2:
            return json::read_into(json::string_from_value(v), item.item);
        case 3:
            return json::read_into(json::string_from_value(v), item.supplier);
        case 4:
            return json::read_into(json::string_from_value(v), item.url);
        case 5:
            return json::read_into(json::f64_from_value(v), item.quantity);
        default:
            return json::read_into(json::f64_from_value(v), item.price);
    }
}

Result<LineItem> line_item_from_any_value(const json::Value& v) {
    return json::record_from_value<LineItem>(v, quote_shapes::line_item, line_item_field);
}

Status section_field(const json::Value& v, QuoteSection& section, std::size_t field) {
    switch (field) {
        case 0:
            return json::read_into(json::string_from_value(v), section.id);
        case 1:
            return json::read_into(json::string_from_value(v), section.title);
        default:
            return json::list_from_value(v, section.items, line_item_from_any_value);
    }
}

Result<QuoteSection> section_from_any_value(const json::Value& v) {
    return json::record_from_value<QuoteSection>(v, quote_shapes::section, section_field);
}

Status quote_field(const json::Value& v, Quote& quote, std::size_t field) {
    switch (field) {
        case 0:
            return json::read_into(json::string_from_value(v), quote.id);
        case 1:
            return json::read_into(json::string_from_value(v), quote.title);
        case 2:
            return json::read_into(json::string_from_value(v), quote.code);
        case 3:
            return json::read_into(json::string_from_value(v), quote.currency);
        case 4:
            return json::read_into(json::string_from_value(v), quote.createdAt);
        case 5:
            return json::read_into(json::string_from_value(v), quote.updatedAt);
        default:
            return json::list_from_value(v, quote.sections, section_from_any_value);
    }
}

}  // namespace

Result<Quote> quote_from_value(const json::Object& object) {
    return json::record_from_object<Quote>(object, quote_shapes::quote, quote_field);
}

Result<Quote> quote_from_array_value(const json::Array& array) {
    return json::record_from_array<Quote>(array, quote_shapes::quote, quote_field);
}

Result<Quote> quote_from_any_value(const json::Value& value) {
    return json::record_from_value<Quote>(value, quote_shapes::quote, quote_field);
}

Result<QuoteSection> quote_section_from_value(const json::Object& object) {
    return json::record_from_object<QuoteSection>(object, quote_shapes::section, section_field);
}

Result<QuoteSection> quote_section_from_array_value(const json::Array& array) {
    return json::record_from_array<QuoteSection>(array, quote_shapes::section, section_field);
}

Result<LineItem> line_item_from_value(const json::Object& object) {
    return json::record_from_object<LineItem>(object, quote_shapes::line_item, line_item_field);
}

Result<LineItem> line_item_from_array_value(const json::Array& array) {
    return json::record_from_array<LineItem>(array, quote_shapes::line_item, line_item_field);
}

}  // namespace rudi
