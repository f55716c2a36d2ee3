#pragma once

#include "base/json/record.h"

namespace rudi::quote_shapes {

// The keys of each record in declaration order, which is also the order of the array form.

inline constexpr json::RecordShape<7> quote{
    "struct Quote",
    "struct Quote with 7 elements",
    {{{"id"}, {"title"}, {"code"}, {"currency"}, {"createdAt"}, {"updatedAt"}, {"sections"}}}};

inline constexpr json::RecordShape<3> section{
    "struct QuoteSection", "struct QuoteSection with 3 elements", {{{"id"}, {"title"}, {"items"}}}};

// `code` is the one field that may be left out, in either form; it then reads as empty text.
inline constexpr json::RecordShape<7> line_item{
    "struct LineItem",
    "struct LineItem with 7 elements",
    {{{"id"}, {"code", true, true}, {"item"}, {"supplier"}, {"url"}, {"quantity"}, {"price"}}}};

}  // namespace rudi::quote_shapes
