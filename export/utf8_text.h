#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rudi {

struct Utf8Char {
    char32_t code;       // U+FFFD when the bytes are not a character
    std::size_t length;  // bytes taken: the character, or the maximal invalid sequence
    bool valid;
};

// The character at the start of `text` (not empty). Bytes that are not a well-formed character
// (overlong forms and surrogates included) are taken as one maximal invalid sequence: the
// longest start of a character that could still have been completed, at least one byte. That
// is how lossy decoders count their replacement characters.
Utf8Char decode_utf8_char(std::string_view text);

bool is_valid_utf8(std::string_view text);

// The text with every maximal invalid sequence replaced by one U+FFFD.
std::string lossy_utf8(std::string_view text);

}  // namespace rudi
