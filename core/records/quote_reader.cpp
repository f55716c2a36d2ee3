#include "base/json/read_fields.h"
#include "core/records/quote_json.h"
#include "core/records/quote_shapes.h"
#include "core/records/quote_total.h"

namespace rudi {

namespace {

// Stored texts are the writer's own: no blanks, every key in declaration order. Such a text is
// first read by matching its keys and punctuation as they stand, without the general rules'
// bookkeeping. Anything else, a fault included, reads as "not in this form" and the general
// rules read the text again from its start, so every record and fault comes from them.

// The grand total alone: texts are checked but not copied, and each item's quantity times
// price is added as it is read.
struct AddLineAmounts {
    static constexpr bool kKeeps = false;
    double sum = 0.0;

    static bool text(json::Reader& r, std::string&) { return r.skip_string().has_value(); }
    void element(const LineItem& item) { sum = add_line_amount(sum, item.quantity, item.price); }
    static void element(const QuoteSection&) {}
};

}  // namespace

std::optional<double> written_quote_total(std::string_view text) {
    json::Reader r(text);
    Quote walked;
    AddLineAmounts amounts;
    if (json::read_written_fields(r, walked, amounts) && r.finish()) return amounts.sum;
    return std::nullopt;
}

Result<double> deserialize_quote_total(std::string_view text) {
    if (auto total = written_quote_total(text)) return *total;
    auto quote = deserialize_quote(text);
    if (!quote) return fail(std::move(quote.error()));
    return grand_total(quote->sections);
}

Result<Quote> deserialize_quote(std::string_view text) {
    {
        json::Reader r(text);
        Result<Quote> quote(std::in_place);
        json::KeepEverything keep;
        if (json::read_written_fields(r, *quote, keep) && r.finish()) return quote;
    }
    json::Reader r(text);
    auto quote = json::read_fields<Quote>(r);
    if (!quote) return quote;
    if (auto s = r.finish(); !s) return fail(std::move(s.error()));
    return quote;
}

}  // namespace rudi
