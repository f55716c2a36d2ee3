#pragma once

#include <cstddef>
#include <span>

#include "base/result.h"

namespace rudi::platform {

// Fills the bytes from the operating system's random source (getrandom(2)); a failure is
// "<os message> (os error <code>)".
Status fill_random(std::span<std::byte> bytes);

}  // namespace rudi::platform
