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

// A fit-out quote of ASCII texts that fit their cells: three sections of fifteen items over
// three pages, descriptions of one to three lines, URLs of one line and of two that the byte
// wrap cuts, amounts up to four digits.
inline Quote ascii_fit_out_quote() {
    const char* const descriptions[] = {
        "Pendant lamp, hand-blown glass, 450 mm",
        "Recessed downlight 12 W warm white with driver and trim ring",
        "Cable 3x1.5 mm per metre",
        "Motion sensor 360 degrees, ceiling mount",
        "Basin 800 x 450 with overflow",
        "Walnut veneer desk with cable tray and modesty panel",
    };
    const char* const suppliers[] = {"Acme", "Lumen & Co", "", "Philips", "Hafele"};
    const auto url = [](int n) -> std::string {
        const std::string number = std::to_string(n);
        return n % 3 == 0   ? ""
               : n % 3 == 1 ? "https://example.com/p/" + number
                            : "https://example.com/products/lighting/downlights/" + number;
    };
    Quote quote;
    quote.id = "q-fit-out";
    quote.title = "Villa Fit-out (Phase 2)";
    quote.code = "VF-2";
    quote.currency = "AED";
    for (int s = 0; s < 3; ++s) {
        QuoteSection section{"s-" + std::to_string(s), "Section " + std::to_string(s + 1), {}};
        for (int i = 0; i < 15; ++i) {
            const int n = s * 15 + i;
            section.items.push_back({"i-" + std::to_string(n), "C-" + std::to_string(n),
                                     descriptions[n % 6], suppliers[n % 5], url(n),
                                     static_cast<double>(n % 9 + 1) + (n % 4) * 0.25,
                                     37.5 * (n % 26 + 1) + 0.125});
        }
        quote.sections.push_back(section);
    }
    return quote;
}

inline std::string fixture_path(const std::string& name) {
    return std::string(RUDI_EXPORT_TESTDATA) + "/" + name;
}

}  // namespace rudi::test
