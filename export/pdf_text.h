#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rudi::pdf {

// Every character from code 128 up becomes one "?"; the standard fonts get ASCII only.
std::string replace_non_ascii(std::string_view text);

// Backslash and both parentheses escaped, so the text cannot end a PDF string early.
std::string pdf_escape(std::string_view text);

// The text broken at Unicode white space into at most `max_lines` lines of at most `width`
// bytes (a longer word is cut by hard_wrap); no words at all give one empty line.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width,
                                    std::size_t max_lines);

// The text cut into pieces of `width` bytes, each piece decoded on its own so a character cut
// at a boundary becomes U+FFFD on both sides. Width 0 leaves the text whole.
std::vector<std::string> hard_wrap(std::string_view text, std::size_t width);

}  // namespace rudi::pdf
