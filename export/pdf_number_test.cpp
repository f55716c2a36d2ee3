/*
 * Pins fixed_number's text for a table of values and decimal counts: exact ties, doubles stored
 * just below a decimal tie, large values and signed zeros, plus the largest finite double.
 */
#include "export/pdf_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace rudi::pdf {
namespace {

// One expected rendering: the value, the number of decimals and the exact text.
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
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {0.15, 1, "0.1"},    // the double lies below 0.15
        {0.35, 1, "0.3"},    // and this one below 0.35
        {2.675, 2, "2.67"},  // stored as 2.67499999...
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.5, 0, "0"},
        {1250.0, 2, "1250.00"},
        {1e16, 1, "10000000000000000.0"},
        {-5.0, 2, "-5.00"},
        {-0.0, 2, "-0.00"},  // a negative zero keeps its sign
        {-0.04, 1, "-0.0"},
        {0.0, 1, "0.0"},
    };
    // The streamed value and decimal count name the failing case in the message.
    for (const NumberCase& c : cases) {
        EXPECT_EQ(fixed_number(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
    }
}

TEST(FixedNumber, LargestDoubleFitsWithoutExponent) {
    const std::string text = fixed_number(std::numeric_limits<double>::max(), 3);
    // The largest double is about 1.8e308, so its integer part has 309 digits; the point and three
    // zeros add 4 characters, and no exponent appears.
    EXPECT_EQ(text.size(), 309u + 4u);
    EXPECT_EQ(text.substr(text.size() - 4), ".000");
}

}  // namespace
}  // namespace rudi::pdf
