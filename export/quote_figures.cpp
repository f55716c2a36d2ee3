/*
 * Sums per-section money and quantity, and the quantity over a list of sections; each is one loop
 * into a double from zero, so empty input gives 0.0.
 */
#include "export/quote_figures.h"

namespace rudi {

double section_subtotal(const QuoteSection& section) {
    double sum = 0.0;
    for (const LineItem& item : section.items) sum += item.quantity * item.price;
    return sum;
}

double section_quantity(const QuoteSection& section) {
    double sum = 0.0;
    for (const LineItem& item : section.items) sum += item.quantity;
    return sum;
}

double total_quantity(const std::vector<QuoteSection>& sections) {
    double sum = 0.0;
    for (const QuoteSection& section : sections) {
        for (const LineItem& item : section.items) sum += item.quantity;
    }
    return sum;
}

}  // namespace rudi
