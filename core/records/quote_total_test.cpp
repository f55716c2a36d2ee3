/*
 * Checks that grand_total keeps one running sum in item order. Exact equality against hand-written
 * addition chains proves the order, since floating-point addition is not associative, and signbit
 * checks prove the +0.0 start.
 */
#include "core/records/quote_total.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rudi {
namespace {

LineItem item(double quantity, double price) { return {"i", "C", "Item", "", "", quantity, price}; }

TEST(GrandTotal, RunsInItemOrderFromZero) {
    const std::vector<QuoteSection> sections = {
        {"s1", "A", {item(2, 0.1), item(1, 0.2)}},
        {"s2", "B", {}},
        {"s3", "C", {item(3, 1e16), item(1, -1e16)}},
    };
    // 3 * 1e16 is added before -1e16, empty sections add nothing, and no sections at all give 0.0.
    EXPECT_EQ(grand_total(sections), ((((0.0 + 0.2) + 0.2) + 3e16) + -1e16));
    EXPECT_EQ(grand_total({}), 0.0);
}

TEST(GrandTotal, IsOneRunningSumNotASumOfSubtotals) {
    const std::vector<QuoteSection> sections = {{"a", "A", {item(1, 0.1)}},
                                                {"b", "B", {item(1, 0.2), item(1, 0.3)}}};
    EXPECT_EQ(grand_total(sections), (0.1 + 0.2) + 0.3);
    // (0.1 + 0.2) + 0.3 is 0.6000000000000001 while 0.1 + (0.2 + 0.3) is 0.6, so the inequality
    // shows subtotals are not summed first.
    EXPECT_NE(grand_total(sections), 0.1 + (0.2 + 0.3));

    // Each product is computed, then added in list order across sections.
    const std::vector<QuoteSection> across = {{"s1", "", {item(1.0, 0.1), item(1.0, 0.2)}},
                                              {"s2", "", {item(3.0, 0.1)}}};
    EXPECT_EQ(grand_total(across), (0.1 + 0.2) + 3.0 * 0.1);
    EXPECT_EQ(grand_total(across), 0.6000000000000001);
}

TEST(GrandTotal, IsNeverNegativeZero) {
    EXPECT_FALSE(std::signbit(grand_total({})));
    EXPECT_FALSE(std::signbit(grand_total({{"s", "Empty", {}}})));
    const std::vector<QuoteSection> negative_zero = {
        {"s", "Negative zero", {item(-1.0, 0.0), item(0.0, -3.0)}}};
    EXPECT_EQ(grand_total(negative_zero), 0.0);
    EXPECT_FALSE(std::signbit(grand_total(negative_zero)));
}

}  // namespace
}  // namespace rudi
