#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rudi::store {

// Nullopt for well-formed UTF-8; otherwise where it breaks: "invalid utf-8 sequence of <n>
// bytes from index <i>" or, for a sequence cut off by the end, "incomplete utf-8 byte
// sequence from index <i>".
std::optional<std::string> utf8_fault(std::string_view text);

}  // namespace rudi::store
