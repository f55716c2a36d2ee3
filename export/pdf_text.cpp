/*
 * Prepares UTF-8 text for drawing with the standard PDF fonts: decoding characters, finding marks
 * and Unicode white space, splitting and wrapping words by byte width, mapping characters to
 * WinAnsi bytes and escaping those bytes for a PDF string literal. Wrapping counts bytes, so a
 * character cut at a piece boundary is repaired to U+FFFD in each piece. Escaping comes after
 * conversion, since conversion produces the bytes from 0x80 up that pdf_escape writes as octal.
 */
#include "export/pdf_text.h"

#include <fmt/format.h>
#include <hb.h>

#include <iterator>

#include "base/utf8.h"
#include "export/pdf_standard_fonts.h"

namespace rudi::pdf {
namespace {

// The White_Space property of Unicode.
bool is_white_space(char32_t c) {
    // The zero width space U+200B lies just past the U+2000 to U+200A range, so it stays inside a
    // word.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

std::u32string characters_of(std::string_view text) {
    std::u32string chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char d = decode_utf8_char(text.substr(pos));
        chars += d.code;
        pos += d.length;
    }
    return chars;
}

// The general category comes from HarfBuzz's default Unicode functions.
bool is_mark(char32_t c) {
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// The views point into `text` and are valid only while its bytes live; "  alpha   beta \n" gives
// "alpha" and "beta".
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t word_start = 0;
    bool in_word = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char d = decode_utf8_char(text.substr(pos));
        if (is_white_space(d.code)) {
            if (in_word) {
                words.push_back(text.substr(word_start, pos - word_start));
                in_word = false;
            }
        } else if (!in_word) {
            word_start = pos;
            in_word = true;
        }
        pos += d.length;
    }
    if (in_word) {
        words.push_back(text.substr(word_start));
    }
    return words;
}

namespace {

void append_pieces(std::vector<std::string>& lines, std::string_view text, std::size_t width) {
    for (std::string& piece : hard_wrap(text, width)) {
        lines.push_back(std::move(piece));
    }
}

}  // namespace

// One output byte per decoded character; characters without a Windows-1252 byte, including U+FFFD
// from invalid input, become "?".
std::string win_ansi_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char d = decode_utf8_char(text.substr(pos));
        out += static_cast<char>(win_ansi_code(d.code).value_or('?'));
        pos += d.length;
    }
    return out;
}

std::string pdf_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte from 0x80 up becomes a three-digit octal escape: 0xE9 gives \351.
        if (byte >= 0x80) {
            fmt::format_to(std::back_inserter(out), "\\{:03o}", byte);
            continue;
        }
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::vector<std::string> hard_wrap(std::string_view text, std::size_t width) {
    // Width 0 has no pieces to cut: the text stays whole rather than looping forever.
    if (text.size() <= width || width == 0) {
        return {std::string(text)};
    }
    std::vector<std::string> pieces;
    pieces.reserve((text.size() + width - 1) / width);
    for (std::size_t pos = 0; pos < text.size(); pos += width) {
        // For 29 ASCII bytes then a three-byte character at width 30, the first piece ends in one
        // U+FFFD and the second starts with two.
        pieces.push_back(lossy_utf8(text.substr(pos, width)));
    }
    return pieces;
}

std::vector<std::string> wrap_words(std::string_view text, std::size_t width,
                                    std::size_t max_lines) {
    const std::vector<std::string_view> words = split_words(text);
    if (words.empty()) {
        return {std::string()};
    }
    std::vector<std::string> lines;
    std::string current;
    for (const std::string_view word : words) {
        // Once max_lines lines are filled, the remaining words are dropped.
        if (lines.size() >= max_lines) {
            break;
        }
        if (current.empty()) {
            current = word;
        } else if (current.size() + word.size() < width) {
            current += ' ';
            current += word;
        } else {
            // A line longer than width, which can only be one long word, is cut into several
            // pieces here, which can push lines past max_lines.
            append_pieces(lines, current, width);
            current = word;
        }
    }
    if (!current.empty() && lines.size() < max_lines) {
        append_pieces(lines, current, width);
    }
    // Trims the extra pieces that a last hard_wrap may add.
    if (lines.size() > max_lines) {
        lines.resize(max_lines);
    }
    return lines;
}

}  // namespace rudi::pdf
