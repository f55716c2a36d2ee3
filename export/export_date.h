#pragma once

#include <chrono>
#include <string>

namespace rudi {

// The date of `now` in UTC as "%Y-%m-%d", as both exported documents print it.
std::string export_date_text(std::chrono::system_clock::time_point now);

}  // namespace rudi
