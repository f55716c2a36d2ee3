#pragma once

#include <chrono>
#include <string>

namespace rudi::store {

// RFC 3339 in UTC with the offset "+00:00": 2025-03-07T09:15:02+00:00, with a fraction of
// 3, 6 or 9 digits only when the time is not a whole second (the fewest that are exact).
std::string format_timestamp(std::chrono::system_clock::time_point time);

// The reference code of a new quote: "VQ-" and the UTC date as YYYYMMDD.
std::string quote_code(std::chrono::system_clock::time_point time);

}  // namespace rudi::store
