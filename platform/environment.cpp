/*
 * Wraps getenv and copies a set value into a string, so an empty value stays distinct from an
 * unset one.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace rudi::platform {

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return value;
}

}  // namespace rudi::platform
