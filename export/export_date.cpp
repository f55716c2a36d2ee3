/*
 * Prints the UTC calendar day of a time as YYYY-MM-DD. Flooring to days instead of truncating
 * keeps times before the epoch on their own day.
 */
#include "export/export_date.h"

#include <fmt/format.h>

namespace rudi {

std::string export_date_text(std::chrono::system_clock::time_point now) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()),
                       static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
}

}  // namespace rudi
