#pragma once

#include <string>

#include "base/result.h"

namespace rudi::store {

// A random UUID version 4 in the 36-character lower-case 8-4-4-4-12 form; fails only when
// the operating system's random source does.
Result<std::string> new_uuid_v4();

}  // namespace rudi::store
