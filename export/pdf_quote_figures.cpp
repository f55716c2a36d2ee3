/*
 * Adds a quote's line items into money and quantity sums for one section or the whole quote, and
 * formats an amount with its currency text; every sum is a double running from zero in item order.
 */
#include "export/pdf_quote_figures.h"

#include "export/fixed_number.h"

namespace rudi::pdf {

double section_subtotal(const QuoteSection& section) {
    double sum = 0.0;
    for (const LineItem& item : section.items) {
        sum += item.quantity * item.price;
    }
    return sum;
}

// One running sum over all items, not a sum of section_subtotal results, so its last bits can
// differ from adding the shown subtotals.
double grand_total(const Quote& quote) {
    double sum = 0.0;
    for (const QuoteSection& section : quote.sections) {
        for (const LineItem& item : section.items) {
            sum += item.quantity * item.price;
        }
    }
    return sum;
}

double section_quantity(const QuoteSection& section) {
    double sum = 0.0;
    for (const LineItem& item : section.items) {
        sum += item.quantity;
    }
    return sum;
}

double total_quantity(const Quote& quote) {
    double sum = 0.0;
    for (const QuoteSection& section : quote.sections) {
        for (const LineItem& item : section.items) {
            sum += item.quantity;
        }
    }
    return sum;
}

// For "AED" and 1530.875, which is exactly representable, the tie goes to the even digit: "AED
// 1530.88". An empty currency leaves a leading blank.
std::string money_text(std::string_view currency, double amount) {
    std::string text(currency);
    text += ' ';
    text += fixed_number(amount, 2);
    return text;
}

}  // namespace rudi::pdf
