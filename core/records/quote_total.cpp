/*
 * Adds every item's product to one running sum that starts at +0.0, through add_line_amount,
 * section by section and item by item.
 */
#include "core/records/quote_total.h"

namespace rudi {

double grand_total(const std::vector<QuoteSection>& sections) {
    double sum = 0.0;
    for (const QuoteSection& section : sections) {
        for (const LineItem& item : section.items)
            sum = add_line_amount(sum, item.quantity, item.price);
    }
    return sum;
}

}  // namespace rudi
