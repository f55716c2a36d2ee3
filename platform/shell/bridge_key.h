#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace rudi::shell {

// The per-run key that every bridge message must carry: 16 bytes from the operating system's
// random source as 20 characters of Z85, made anew at every start and held only in memory.
Result<std::string> make_bridge_key();

// Whether a message's key is this run's key. Compares every byte so that the time taken
// does not tell how much of a guess was right.
bool key_matches(std::string_view expected, const std::optional<std::string>& given);

}  // namespace rudi::shell
