#pragma once

#include <filesystem>

#include "base/result.h"

namespace rudi::platform {

// Starts the program file as a new process with no arguments, in this process's environment
// and working folder, and does not wait for it; the child is reaped in the background so no
// zombie stays. Fails with the operating system's text when it cannot be started.
Status launch_installer(const std::filesystem::path& path);

}  // namespace rudi::platform
