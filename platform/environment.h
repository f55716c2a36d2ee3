#pragma once

#include <optional>
#include <string>

namespace rudi::platform {

// The value of the process's environment variable; nullopt when it is not set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace rudi::platform
