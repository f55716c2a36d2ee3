#pragma once

#include "base/json/fields.h"
#include "core/records/quote.h"

// The field list of each record: its keys in declaration order, which is also the order of the
// array form and of the written text.

namespace rudi::json {

// `code` is the one field that may be left out, in either form; it then reads as empty text.
template <>
struct RecordFields<LineItem> {
    static constexpr auto kFields = json::fields<LineItem>(
        "struct LineItem", field("id", &LineItem::id),
        field("code", &LineItem::code, {.may_be_absent = true, .may_be_short = true}),
        field("item", &LineItem::item), field("supplier", &LineItem::supplier),
        field("url", &LineItem::url), field("quantity", &LineItem::quantity),
        field("price", &LineItem::price));
};

template <>
struct RecordFields<QuoteSection> {
    static constexpr auto kFields = json::fields<QuoteSection>(
        "struct QuoteSection", field("id", &QuoteSection::id), field("title", &QuoteSection::title),
        field("items", &QuoteSection::items));
};

template <>
struct RecordFields<Quote> {
    static constexpr auto kFields = json::fields<Quote>(
        "struct Quote", field("id", &Quote::id), field("title", &Quote::title),
        field("code", &Quote::code), field("currency", &Quote::currency),
        field("createdAt", &Quote::createdAt), field("updatedAt", &Quote::updatedAt),
        field("sections", &Quote::sections));
};

template <>
struct RecordFields<QuoteSummary> {
    static constexpr auto kFields = json::fields<QuoteSummary>(
        "struct QuoteSummary", field("id", &QuoteSummary::id), field("title", &QuoteSummary::title),
        field("code", &QuoteSummary::code), field("currency", &QuoteSummary::currency),
        field("grandTotal", &QuoteSummary::grandTotal),
        field("updatedAt", &QuoteSummary::updatedAt));
};

template <>
struct RecordFields<QuoteTombstone> {
    static constexpr auto kFields =
        json::fields<QuoteTombstone>("struct QuoteTombstone", field("id", &QuoteTombstone::id),
                                     field("deletedAt", &QuoteTombstone::deletedAt));
};

}  // namespace rudi::json
