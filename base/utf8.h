#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rudi {

// How the bytes at the start of a text read as UTF-8. Only Unicode's well-formed sequences are
// characters: overlong forms, surrogates and codes above U+10FFFF are not.
enum class Utf8Form : unsigned char {
    character,         // a well-formed character
    not_a_lead,        // the first byte never starts a character
    bad_continuation,  // the byte after the taken ones cannot continue them
    cut_off,           // the text ends inside the character
};

struct Utf8Char {
    char32_t code;       // U+FFFD when the bytes are not a character
    std::size_t length;  // bytes taken: the character, or the maximal invalid sequence
    Utf8Form form;

    bool valid() const { return form == Utf8Form::character; }
};

// The character at the start of `text` (not empty). Bytes that are not a well-formed character
// are taken as one maximal invalid sequence: the longest start of a character that could still
// have been completed, at least one byte. That is how lossy decoders count their replacement
// characters.
Utf8Char decode_utf8_char(std::string_view text);

bool is_valid_utf8(std::string_view text);

// Nullopt for well-formed UTF-8; otherwise where it breaks: "invalid utf-8 sequence of <n>
// bytes from index <i>" or, for a sequence cut off by the end, "incomplete utf-8 byte
// sequence from index <i>".
std::optional<std::string> utf8_fault(std::string_view text);

// The text with every maximal invalid sequence replaced by one U+FFFD.
std::string lossy_utf8(std::string_view text);

}  // namespace rudi
