#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rudi::pdf {

// The text as the bytes of /WinAnsiEncoding: ASCII unchanged (control characters too), the
// other characters of Windows-1252 as their byte, every other character as one "?".
std::string win_ansi_bytes(std::string_view text);

// Backslash and both parentheses escaped, so the text cannot end a PDF string early; bytes from
// 0x80 up as octal escapes, so that the content stays ASCII.
std::string pdf_escape(std::string_view text);

// The characters of a UTF-8 text, each maximal invalid sequence as one U+FFFD.
std::u32string characters_of(std::string_view text);

// A combining mark (Unicode's categories Mn, Mc and Me): it belongs to the character before it.
bool is_mark(char32_t c);

// The words of the text: its pieces between runs of Unicode white space.
std::vector<std::string_view> split_words(std::string_view text);

// The text broken at Unicode white space into at most `max_lines` lines of at most `width`
// bytes (a longer word is cut by hard_wrap); no words at all give one empty line.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width,
                                    std::size_t max_lines);

// The text cut into pieces of `width` bytes, each piece decoded on its own so a character cut
// at a boundary becomes U+FFFD on both sides. Width 0 leaves the text whole.
std::vector<std::string> hard_wrap(std::string_view text, std::size_t width);

}  // namespace rudi::pdf
