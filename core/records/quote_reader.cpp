#include "base/json/record.h"
#include "core/records/quote_json.h"
#include "core/records/quote_shapes.h"
#include "core/records/quote_total.h"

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
    return json::read_record_into(r, quote_shapes::line_item, item, read_line_item_field);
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
    return json::read_record_into(r, quote_shapes::section, section, read_field);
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

// ---- the text as serialize_quote writes it ----
// Stored texts are the writer's own: no blanks, every key in declaration order. Such a text is
// read by matching its keys and punctuation as they stand, without the general rules'
// bookkeeping. Anything else, a fault included, reads as "not in this form" and the general
// rules read the text again from its start, so every record and fault comes from them.

Status read_f64_into(json::Reader& r, double& out) { return json::read_into(r.read_f64(), out); }

bool read_written_line_item(json::Reader& r, LineItem& item) {
    return r.consume("{\"id\":") && r.read_string_into(item.id) && r.consume(",\"code\":") &&
           r.read_string_into(item.code) && r.consume(",\"item\":") &&
           r.read_string_into(item.item) && r.consume(",\"supplier\":") &&
           r.read_string_into(item.supplier) && r.consume(",\"url\":") &&
           r.read_string_into(item.url) && r.consume(",\"quantity\":") &&
           read_f64_into(r, item.quantity) && r.consume(",\"price\":") &&
           read_f64_into(r, item.price) && r.consume("}");
}

// `[`, the elements separated by `,`, `]`.
template <class ReadElement>
bool read_written_elements(json::Reader& r, ReadElement&& read_element) {
    if (!r.consume("[")) return false;
    if (r.consume("]")) return true;
    do {
        if (!read_element()) return false;
    } while (r.consume(","));
    return r.consume("]");
}

template <class T, class ReadElement>
bool read_written_list(json::Reader& r, std::vector<T>& list, ReadElement&& read_element) {
    return read_written_elements(r, [&] { return read_element(r, list.emplace_back()); });
}

bool read_written_section(json::Reader& r, QuoteSection& section, std::vector<LineItem>& scratch) {
    if (!(r.consume("{\"id\":") && r.read_string_into(section.id) && r.consume(",\"title\":") &&
          r.read_string_into(section.title) && r.consume(",\"items\":")))
        return false;
    scratch.clear();
    if (!read_written_list(r, scratch, read_written_line_item)) return false;
    section.items.reserve(scratch.size());
    for (LineItem& item : scratch) section.items.push_back(std::move(item));
    return r.consume("}");
}

bool read_written_quote(json::Reader& r, Quote& quote, std::vector<LineItem>& scratch) {
    return r.consume("{\"id\":") && r.read_string_into(quote.id) && r.consume(",\"title\":") &&
           r.read_string_into(quote.title) && r.consume(",\"code\":") &&
           r.read_string_into(quote.code) && r.consume(",\"currency\":") &&
           r.read_string_into(quote.currency) && r.consume(",\"createdAt\":") &&
           r.read_string_into(quote.createdAt) && r.consume(",\"updatedAt\":") &&
           r.read_string_into(quote.updatedAt) && r.consume(",\"sections\":") &&
           read_written_list(r, quote.sections,
                             [&scratch](json::Reader& reader, QuoteSection& section) {
                                 return read_written_section(reader, section, scratch);
                             }) &&
           r.consume("}") && r.finish();
}

// The same layout for the grand total alone: the texts are checked but not copied, and each
// item's quantity times price is added as it is read.
bool add_written_line_item(json::Reader& r, double& sum) {
    double quantity = 0.0;
    double price = 0.0;
    if (!(r.consume("{\"id\":") && r.skip_string() && r.consume(",\"code\":") && r.skip_string() &&
          r.consume(",\"item\":") && r.skip_string() && r.consume(",\"supplier\":") &&
          r.skip_string() && r.consume(",\"url\":") && r.skip_string() &&
          r.consume(",\"quantity\":") && read_f64_into(r, quantity) && r.consume(",\"price\":") &&
          read_f64_into(r, price) && r.consume("}")))
        return false;
    sum = add_line_amount(sum, quantity, price);
    return true;
}

bool add_written_section(json::Reader& r, double& sum) {
    return r.consume("{\"id\":") && r.skip_string() && r.consume(",\"title\":") &&
           r.skip_string() && r.consume(",\"items\":") &&
           read_written_elements(r, [&] { return add_written_line_item(r, sum); }) &&
           r.consume("}");
}

bool total_of_written_quote(json::Reader& r, double& sum) {
    return r.consume("{\"id\":") && r.skip_string() && r.consume(",\"title\":") &&
           r.skip_string() && r.consume(",\"code\":") && r.skip_string() &&
           r.consume(",\"currency\":") && r.skip_string() && r.consume(",\"createdAt\":") &&
           r.skip_string() && r.consume(",\"updatedAt\":") && r.skip_string() &&
           r.consume(",\"sections\":") &&
           read_written_elements(r, [&] { return add_written_section(r, sum); }) &&
           r.consume("}") && r.finish();
}

}  // namespace

std::optional<double> written_quote_total(std::string_view text) {
    json::Reader r(text);
    double sum = 0.0;
    if (total_of_written_quote(r, sum)) return sum;
    return std::nullopt;
}

Result<double> deserialize_quote_total(std::string_view text) {
    if (auto total = written_quote_total(text)) return *total;
    auto quote = deserialize_quote(text);
    if (!quote) return fail(std::move(quote.error()));
    return grand_total(quote->sections);
}

Result<Quote> deserialize_quote(std::string_view text) {
    std::vector<LineItem> scratch;
    {
        json::Reader r(text);
        Result<Quote> quote(std::in_place);
        if (read_written_quote(r, *quote, scratch)) return quote;
    }
    json::Reader r(text);
    const auto read_field = [&scratch](json::Reader& reader, Quote& quote, std::size_t field) {
        return read_quote_field(reader, quote, field, scratch);
    };
    auto quote = json::read_record<Quote>(r, quote_shapes::quote, read_field);
    if (!quote) return quote;
    if (auto s = r.finish(); !s) return fail(std::move(s.error()));
    return quote;
}

}  // namespace rudi
