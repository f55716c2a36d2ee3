#pragma once

#include <string_view>

#include "base/result.h"

namespace rudi::platform {

// Writes all of `bytes` to the open descriptor, going on after short writes and interruptions.
// Faults are the operating system's message followed by " (os error <code>)".
Status write_all(int fd, std::string_view bytes);

}  // namespace rudi::platform
