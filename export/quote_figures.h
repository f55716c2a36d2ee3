#pragma once

#include <vector>

#include "core/records/quote.h"

namespace rudi {

// The sums both exported documents show: running sums in section and item order, each
// starting from zero, every product quantity times price rounded before it is added.
double section_subtotal(const QuoteSection& section);
// One running sum over every item of every section, not a sum of the subtotals.
double grand_total(const std::vector<QuoteSection>& sections);
double section_quantity(const QuoteSection& section);
double total_quantity(const std::vector<QuoteSection>& sections);

}  // namespace rudi
