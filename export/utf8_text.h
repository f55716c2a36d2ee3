#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rudi {

// Length of the well-formed UTF-8 sequence at the start of `text` (not empty) with its code
// point, or 0 when the bytes there are not one (overlong forms and surrogates included).
std::size_t utf8_sequence_length(std::string_view text, char32_t& code_point);

bool is_valid_utf8(std::string_view text);

// The text with every byte that is not part of a UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

}  // namespace rudi
