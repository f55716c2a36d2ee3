/*
 * Turns an error code or errno value into its message followed by its number.
 */
#include "platform/os_error.h"

#include <fmt/format.h>

namespace rudi::platform {

std::string os_error_text(const std::error_code& error) {
    return fmt::format("{} (os error {})", error.message(), error.value());
}

std::string os_error_text(int errno_value) {
    return os_error_text(std::error_code(errno_value, std::generic_category()));
}

}  // namespace rudi::platform
