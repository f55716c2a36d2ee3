#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/result.h"

namespace rudi {

// Building the compiled-in configuration needs more stack than a default thread has.
inline constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;

// Runs `work` on a new thread with an 8 MiB stack and waits for it. Fails with the system's
// error ("<message> (os error <code>)") when the thread cannot be started.
Status run_on_config_thread(const std::function<void()>& work);

}  // namespace rudi
