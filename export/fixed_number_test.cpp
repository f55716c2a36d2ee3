/*
 * Pins the text form of fixed_number to the exact value of each double. The cases cover ties to
 * even only where the double is an exact tie, and rounding up or down where the stored value lies
 * off the written decimal. They also cover signs, zero decimals and the widest value.
 */
#include "export/fixed_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace rudi {
namespace {

struct NumberCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FixedNumber, RoundsTheExactValueWithTiesToEven) {
    const NumberCase cases[] = {
        {1.0, 3, "1.000"},
        {0.05, 3, "0.050"},
        {0.45, 3, "0.450"},
        {36.0, 1, "36.0"},
        {23.5, 1, "23.5"},
        {8.2, 1, "8.2"},
        {0.25, 1, "0.2"},  // exact tie: to the even digit
        {0.75, 1, "0.8"},
        {0.15, 1, "0.1"},  // the double lies below 0.15
        {0.35, 1, "0.3"},  // and this one below 0.35
        {0.0, 2, "0.00"},
        {1234.5, 2, "1234.50"},
        {1250.0, 2, "1250.00"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {-0.125, 2, "-0.12"},
        {2.675, 2, "2.67"},  // stored just below 2.675
        {1.005, 2, "1.00"},  // stored just below 1.005
        {1.015, 2, "1.01"},  // stored just below 1.015
        {0.005, 2, "0.01"},  // stored just above 0.005
        {123456789.987, 2, "123456789.99"},
        {1e-9, 2, "0.00"},
        {1e16, 1, "10000000000000000.0"},
        {1e16, 2, "10000000000000000.00"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.5, 0, "0"},
        {1.0, 0, "1"},
        {1.5, 0, "2"},
        {-2.5, 0, "-2"},
        {-5.0, 2, "-5.00"},
        {-1.5, 2, "-1.50"},
        {-0.0, 2, "-0.00"},  // a negative zero keeps its sign
        {-0.04, 1, "-0.0"},
        {0.0, 1, "0.0"},
    };
    // Each failure prints the value and decimals so the case can be found.
    for (const NumberCase& c : cases) {
        EXPECT_EQ(fixed_number(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
    }
}

TEST(FixedNumber, LargestDoubleFitsWithoutExponent) {
    const std::string text = fixed_number(std::numeric_limits<double>::max(), 3);
    // 309 integer digits, the point and three decimals, with no exponent and no sign.
    EXPECT_EQ(text.size(), 309u + 4u);
    EXPECT_EQ(text.substr(text.size() - 4), ".000");
    // A negative value adds one sign character: 1 + 309 + point + 2 decimals.
    EXPECT_EQ(fixed_number(-std::numeric_limits<double>::max(), 2).size(), 1u + 309u + 3u);
}

TEST(FixedNumber, AppendsToTheGivenText) {
    std::string text = "AED ";
    // The number goes after the existing text, which is kept.
    append_fixed_number(text, 1250.0, 2);
    EXPECT_EQ(text, "AED 1250.00");
}

}  // namespace
}  // namespace rudi
