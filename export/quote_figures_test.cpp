/*
 * Checks the sums against values built with the same operations, so exact floating-point equality
 * holds, and checks that empty sections and lists give zero.
 */
#include "export/quote_figures.h"

#include <gtest/gtest.h>

#include <vector>

namespace rudi {
namespace {

// A line item with fixed texts and the given quantity and price.
LineItem item(double quantity, double price) { return {"i", "C", "Item", "", "", quantity, price}; }

TEST(QuoteFigures, SumsRunInItemOrderFromZero) {
    const std::vector<QuoteSection> sections = {
        {"s1", "A", {item(2, 0.1), item(1, 0.2)}},
        {"s2", "B", {}},
        {"s3", "C", {item(3, 1e16), item(1, -1e16)}},
    };
    EXPECT_EQ(section_subtotal(sections[0]), 2 * 0.1 + 1 * 0.2);
    EXPECT_EQ(section_subtotal(sections[1]), 0.0);
    EXPECT_EQ(section_quantity(sections[0]), 3.0);
    EXPECT_EQ(section_quantity(sections[1]), 0.0);
    EXPECT_EQ(total_quantity(sections), 7.0);
    EXPECT_EQ(total_quantity({}), 0.0);
}

}  // namespace
}  // namespace rudi
