#include "export/pdf_text.h"

#include <cstdint>

namespace rudi::pdf {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Decoded {
    char32_t code;       // U+FFFD for an invalid sequence
    std::size_t length;  // bytes taken: the character, or the maximal invalid sequence
};

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// One character at `pos`; an invalid sequence is its maximal valid prefix (at least one
// byte), the way lossy UTF-8 decoders count replacement characters.
Decoded decode_at(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t needed = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t code = 0;
    if (in_range(lead, 0xC2, 0xDF)) {
        needed = 1;
        code = lead & 0x1F;
    } else if (in_range(lead, 0xE0, 0xEF)) {
        needed = 2;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        needed = 3;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {U'\uFFFD', 1};
    }
    std::size_t length = 1;
    for (std::size_t i = 0; i < needed; ++i) {
        if (pos + length >= text.size()) {
            return {U'\uFFFD', length};
        }
        const auto next = static_cast<unsigned char>(text[pos + length]);
        if (!in_range(next, low, high)) {
            return {U'\uFFFD', length};
        }
        code = (code << 6) | (next & 0x3F);
        ++length;
        low = 0x80;
        high = 0xBF;
    }
    return {code, length};
}

// The White_Space property of Unicode.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t word_start = 0;
    bool in_word = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Decoded d = decode_at(text, pos);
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

std::string decode_lossy(std::string_view piece) {
    std::string out;
    out.reserve(piece.size());
    std::size_t pos = 0;
    while (pos < piece.size()) {
        const Decoded d = decode_at(piece, pos);
        if (d.code == U'\uFFFD') {
            out += kReplacement;
        } else {
            out += piece.substr(pos, d.length);
        }
        pos += d.length;
    }
    return out;
}

void append_pieces(std::vector<std::string>& lines, std::string_view text, std::size_t width) {
    for (std::string& piece : hard_wrap(text, width)) {
        lines.push_back(std::move(piece));
    }
}

}  // namespace

std::string replace_non_ascii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Decoded d = decode_at(text, pos);
        out += d.code < 0x80 ? static_cast<char>(d.code) : '?';
        pos += d.length;
    }
    return out;
}

std::string pdf_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::vector<std::string> hard_wrap(std::string_view text, std::size_t width) {
    if (text.size() <= width) {
        return {std::string(text)};
    }
    std::vector<std::string> pieces;
    pieces.reserve((text.size() + width - 1) / width);
    for (std::size_t pos = 0; pos < text.size(); pos += width) {
        pieces.push_back(decode_lossy(text.substr(pos, width)));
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
        if (lines.size() >= max_lines) {
            break;
        }
        if (current.empty()) {
            current = word;
        } else if (current.size() + word.size() < width) {
            current += ' ';
            current += word;
        } else {
            append_pieces(lines, current, width);
            current = word;
        }
    }
    if (!current.empty() && lines.size() < max_lines) {
        append_pieces(lines, current, width);
    }
    if (lines.size() > max_lines) {
        lines.resize(max_lines);
    }
    return lines;
}

}  // namespace rudi::pdf
