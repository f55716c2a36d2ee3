#pragma once

#include <filesystem>
#include <string>

#include "core/records/quote.h"

namespace rudi::test {

// Two sections, one of them empty; texts that need escaping; a price tie (0.125) and an
// empty code and supplier.
inline Quote sample_quote() {
    Quote quote;
    quote.id = "q-1";
    quote.title = "Villa & Pool";
    quote.code = "A-17";
    quote.currency = "EUR";
    quote.createdAt = "2026-12-01T10:00:00Z";
    quote.updatedAt = "2026-12-02T10:00:00Z";
    QuoteSection kitchen{"s-1", "Kitchen", {}};
    kitchen.items.push_back(
        {"i-1", "T-1", "Tap <chrome>", "B\xC3\xBCro's", "https://x.test/a?b=1&c=2", 2.0, 1234.5});
    kitchen.items.push_back({"i-2", "", "Sink", "", "", 1.0, 0.125});
    quote.sections.push_back(kitchen);
    quote.sections.push_back({"s-2", "Empty", {}});
    return quote;
}

inline std::string fixture_path(const std::string& name) {
    return std::string(RUDI_EXPORT_TESTDATA) + "/" + name;
}

}  // namespace rudi::test
