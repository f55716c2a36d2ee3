#pragma once

#include <expected>
#include <string>
#include <utility>

namespace rudi {

// A fallible step gives its value or one message text; nothing is thrown across modules.
template <class T>
using Result = std::expected<T, std::string>;

using Status = Result<void>;

inline std::unexpected<std::string> fail(std::string message) {
    return std::unexpected<std::string>(std::move(message));
}

}  // namespace rudi
