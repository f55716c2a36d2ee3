#pragma once

// The byte-by-byte scans of base/json/plain_runs.h, which builds without SSE2 use, built for
// the tests wherever they run, so that both twins are tested on x86-64 too.

#include <cstddef>
#include <string_view>

namespace rudi::json {

std::size_t plain_ascii_end_bytewise(std::string_view text, std::size_t from);
std::size_t unescaped_end_bytewise(std::string_view text, std::size_t from);

}  // namespace rudi::json
