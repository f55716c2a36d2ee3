#pragma once

#include <string>
#include <string_view>

#include "core/records/quote.h"

namespace rudi::pdf {

// Running sums in item order, each starting from zero.
double section_subtotal(const QuoteSection& section);
// One running sum of quantity times price over every item of every section.
double grand_total(const Quote& quote);
double section_quantity(const QuoteSection& section);
double total_quantity(const Quote& quote);

// The currency text unchanged, one blank, the amount with two decimals.
std::string money_text(std::string_view currency, double amount);

}  // namespace rudi::pdf
