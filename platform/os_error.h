#pragma once

#include <string>
#include <system_error>

namespace rudi::platform {

// The operating system's message for an error, as "<message> (os error <code>)".
std::string os_error_text(const std::error_code& error);
std::string os_error_text(int errno_value);

}  // namespace rudi::platform
