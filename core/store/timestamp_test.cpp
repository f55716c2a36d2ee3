/*
 * Checks format_timestamp and quote_code against fixed instants built from sys_days plus
 * durations, so the results never depend on the local time zone.
 */
#include "core/store/timestamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace rudi::store {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr sys_days kMarch72025 = sys_days{year{2025} / March / 7};

TEST(FormatTimestamp, WritesAFractionOnlyWhenNotZeroWithTheFewestExactDigits) {
    struct Case {
        system_clock::time_point time;
        std::string text;
    };
    const auto at_09_15_02 = kMarch72025 + 9h + 15min + 2s;
    // Each fraction width is tested at its edges. 100ms keeps its zeros as ".100" because only
    // whole milliseconds are trimmed, 1us needs six digits and 1ns needs nine. A leap day and the
    // epoch cover the date part.
    const Case cases[] = {
        {at_09_15_02, "2025-03-07T09:15:02+00:00"},
        {at_09_15_02 + 250ms, "2025-03-07T09:15:02.250+00:00"},
        {at_09_15_02 + 100ms, "2025-03-07T09:15:02.100+00:00"},
        {at_09_15_02 + 1ms, "2025-03-07T09:15:02.001+00:00"},
        {at_09_15_02 + 250123us, "2025-03-07T09:15:02.250123+00:00"},
        {at_09_15_02 + 1us, "2025-03-07T09:15:02.000001+00:00"},
        {at_09_15_02 + 250123400ns, "2025-03-07T09:15:02.250123400+00:00"},
        {at_09_15_02 + 1ns, "2025-03-07T09:15:02.000000001+00:00"},
        {kMarch72025, "2025-03-07T00:00:00+00:00"},
        {sys_days{year{2024} / February / 29} + 23h + 59min + 59s + 999ms,
         "2024-02-29T23:59:59.999+00:00"},
        {sys_days{year{1970} / January / 1}, "1970-01-01T00:00:00+00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_timestamp(c.time), c.text);
}

TEST(QuoteCode, IsVqAndTheUtcDate) {
    EXPECT_EQ(quote_code(kMarch72025 + 9h + 15min + 2s + 250ms), "VQ-20250307");
    // One nanosecond before midnight still gives the same date, because the date is floored to
    // days and never rounded.
    EXPECT_EQ(quote_code(kMarch72025 + 23h + 59min + 59s + 999999999ns), "VQ-20250307");
    EXPECT_EQ(quote_code(sys_days{year{2025} / December / 31}), "VQ-20251231");
}

}  // namespace
}  // namespace rudi::store
