/*
 * Formats system-clock times as UTC text for the store. format_timestamp builds an RFC 3339 stamp
 * with a trimmed fraction, and quote_code prefixes the UTC calendar date. Both split the time at
 * whole days with floor, so a time before the epoch still lands on its own day and the clock
 * fields stay non-negative.
 */
#include "core/store/timestamp.h"

#include <fmt/format.h>

namespace rudi::store {
namespace {

using std::chrono::floor;

std::chrono::year_month_day utc_date(std::chrono::system_clock::time_point time) {
    return std::chrono::year_month_day(floor<std::chrono::days>(time));
}

}  // namespace

std::string format_timestamp(std::chrono::system_clock::time_point time) {
    const auto nanos = floor<std::chrono::nanoseconds>(time);
    const auto day = floor<std::chrono::days>(nanos);
    const std::chrono::hh_mm_ss clock(floor<std::chrono::seconds>(nanos - day));
    // Nanoseconds past the whole second, from 0 to 999999999, for example 250123400 for
    // ".250123400".
    const std::int64_t fraction = (nanos - floor<std::chrono::seconds>(nanos)).count();
    const std::chrono::year_month_day date(day);

    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                    unsigned(date.day()), clock.hours().count(), clock.minutes().count(),
                    clock.seconds().count());
    // Uses the fewest exact digits. 250000000 divides by a million and prints ".250", 250123000
    // divides only by a thousand and prints ".250123", and zero prints nothing.
    if (fraction % 1'000'000 == 0) {
        if (fraction != 0) text += fmt::format(".{:03}", fraction / 1'000'000);
    } else if (fraction % 1'000 == 0) {
        text += fmt::format(".{:06}", fraction / 1'000);
    } else {
        text += fmt::format(".{:09}", fraction);
    }
    text += "+00:00";
    return text;
}

std::string quote_code(std::chrono::system_clock::time_point time) {
    const auto date = utc_date(time);
    return fmt::format("VQ-{:04}{:02}{:02}", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()));
}

}  // namespace rudi::store
