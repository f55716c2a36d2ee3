/*
 * Reads quotes and their parts from an already parsed JSON value. Each entry point hands one
 * record type and one form to the json field readers, which follow the field lists of
 * quote_shapes.h. Unlike the stored-text readers, the faults carry no line or column.
 */
#include "base/json/read_fields.h"
#include "core/records/quote_json.h"
#include "core/records/quote_shapes.h"

namespace rudi {

Result<Quote> quote_from_value(const json::Object& object) {
    return json::fields_from_object<Quote>(object);
}

Result<Quote> quote_from_array_value(const json::Array& array) {
    return json::fields_from_array<Quote>(array);
}

Result<Quote> quote_from_any_value(const json::Value& value) {
    return json::fields_from_value<Quote>(value);
}

Result<QuoteSection> quote_section_from_value(const json::Object& object) {
    return json::fields_from_object<QuoteSection>(object);
}

Result<QuoteSection> quote_section_from_array_value(const json::Array& array) {
    return json::fields_from_array<QuoteSection>(array);
}

Result<LineItem> line_item_from_value(const json::Object& object) {
    return json::fields_from_object<LineItem>(object);
}

Result<LineItem> line_item_from_array_value(const json::Array& array) {
    return json::fields_from_array<LineItem>(array);
}

}  // namespace rudi
