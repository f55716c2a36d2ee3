/*
 * Checks that the export date is the UTC day, including the last second before midnight, midnight
 * itself, a year's end and the epoch.
 */
#include "export/export_date.h"

#include <gtest/gtest.h>

namespace rudi {
namespace {

TEST(ExportDate, IsTheUtcDay) {
    using namespace std::chrono;
    // A sys_days value is midnight UTC, so adding 24h gives the next date, "2026-12-17".
    const sys_days day = 2026y / December / 16;
    const struct {
        system_clock::time_point moment;
        const char* text;
    } cases[] = {
        // 01:30 in UTC+4 on 8 March 2025 is 21:30 UTC on 7 March.
        {sys_days{2025y / March / 7} + 21h + 30min, "2025-03-07"},
        {sys_days{2024y / December / 31} + 23h + 59min + 59s, "2024-12-31"},
        {day + 23h + 59min + 59s, "2026-12-16"},
        {day + 24h, "2026-12-17"},
        {sys_days{1970y / January / 1}, "1970-01-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(export_date_text(c.moment), c.text);
}

}  // namespace
}  // namespace rudi
