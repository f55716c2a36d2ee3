#pragma once

#include <vector>

#include "core/records/quote.h"

namespace rudi {

// One running sum of quantity times price over every item of every section, in order, starting
// from +0.0 (so that a sum of negative-zero products stays 0); not a sum of section subtotals.
// The stored summaries and both exported documents show this figure.
double grand_total(const std::vector<QuoteSection>& sections);

// One step of that sum; every reader of the total adds with it, so that each gives the same bits.
inline double add_line_amount(double sum, double quantity, double price) {
    return sum + quantity * price;
}

}  // namespace rudi
