#pragma once

#include <vector>

#include "core/records/quote.h"

namespace rudi {

// The sums both exported documents show besides the grand total (core/records/quote_total.h):
// running sums in section and item order, each starting from zero; a subtotal adds each product
// quantity times price as computed, without rounding it first.
double section_subtotal(const QuoteSection& section);
double section_quantity(const QuoteSection& section);
double total_quantity(const std::vector<QuoteSection>& sections);

}  // namespace rudi
