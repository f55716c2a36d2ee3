/*
 * Checks and repairs UTF-8 text. utf8_sequence_length reads one character, and is_valid_utf8 and
 * lossy_utf8 loop over the text with it.
 */
#include "export/utf8_text.h"

namespace rudi {

// Returns the character's byte count and sets code_point. For bytes that do not start a
// well-formed character it returns 0 and leaves code_point as it was. text must not be empty.
std::size_t utf8_sequence_length(std::string_view text, char32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The minimum refuses overlong forms, such as a two-byte form of a value below 0x80;
    // surrogates and values above U+10FFFF are refused too.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code_point = value;
    return length;
}

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        char32_t code_point = 0;
        const std::size_t length = utf8_sequence_length(text, code_point);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string lossy_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code_point = 0;
        std::size_t length = utf8_sequence_length(text, code_point);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // On failure one replacement is written and only one byte is skipped, so the next byte
            // is tried as a fresh start.
            length = 1;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace rudi
