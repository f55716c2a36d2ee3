#include "export/quote_figures.h"

#include <gtest/gtest.h>

#include <vector>

namespace rudi {
namespace {

LineItem item(double quantity, double price) { return {"i", "C", "Item", "", "", quantity, price}; }

TEST(QuoteFigures, SumsRunInItemOrderFromZero) {
    const std::vector<QuoteSection> sections = {
        {"s1", "A", {item(2, 0.1), item(1, 0.2)}},
        {"s2", "B", {}},
        {"s3", "C", {item(3, 1e16), item(1, -1e16)}},
    };
    EXPECT_EQ(section_subtotal(sections[0]), 2 * 0.1 + 1 * 0.2);
    EXPECT_EQ(section_subtotal(sections[1]), 0.0);
    EXPECT_EQ(grand_total(sections), ((((0.0 + 0.2) + 0.2) + 3e16) + -1e16));
    EXPECT_EQ(section_quantity(sections[0]), 3.0);
    EXPECT_EQ(section_quantity(sections[1]), 0.0);
    EXPECT_EQ(total_quantity(sections), 7.0);
    EXPECT_EQ(grand_total({}), 0.0);
    EXPECT_EQ(total_quantity({}), 0.0);
}

TEST(QuoteFigures, GrandTotalIsOneRunningSumNotASumOfSubtotals) {
    const std::vector<QuoteSection> sections = {{"a", "A", {item(1, 0.1)}},
                                                {"b", "B", {item(1, 0.2), item(1, 0.3)}}};
    EXPECT_EQ(grand_total(sections), (0.1 + 0.2) + 0.3);
    EXPECT_NE(grand_total(sections), section_subtotal(sections[0]) + section_subtotal(sections[1]));
}

}  // namespace
}  // namespace rudi
