/*
 * Decodes UTF-8 one character at a time, and builds a validity check and a lossy copy on top of
 * it. Each caller steps forward by the decoded length, which is at least one byte even for bad or
 * cut-off input, so every loop ends.
 */
#include "core/utf8.h"

namespace rudi {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

}  // namespace

// Precondition: text holds at least one byte, because text[0] is read without a check.
Utf8Char decode_utf8_char(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1, Utf8Form::character};
    // The second byte's range rules out overlong forms, surrogates and codes above U+10FFFF.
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
        // The first continuation byte's range depends on the lead. After E0 it must be A0 to BF,
        // so "\xe0\x80\x80" fails there with length 1. After ED it must stop at 9F, which excludes
        // surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        needed = 3;
        code = lead & 0x07;
        // In the same way, F0 needs 90 to BF to rule out overlong four-byte forms. F4 stops at 8F
        // so the code never exceeds U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {U'\uFFFD', 1, Utf8Form::not_a_lead};
    }
    std::size_t length = 1;
    for (std::size_t i = 0; i < needed; ++i) {
        // Length counts only the bytes accepted so far. lossy_utf8 replaces them with one U+FFFD,
        // and a rejected continuation byte is decoded again as the start of the next character.
        if (length >= text.size()) return {U'\uFFFD', length, Utf8Form::cut_off};
        const auto next = static_cast<unsigned char>(text[length]);
        if (!in_range(next, low, high)) return {U'\uFFFD', length, Utf8Form::bad_continuation};
        code = (code << 6) | (next & 0x3F);
        ++length;
        // Every continuation byte after the first accepts the full 80 to BF range.
        low = 0x80;
        high = 0xBF;
    }
    return {code, length, Utf8Form::character};
}

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        if (!c.valid()) return false;
        text.remove_prefix(c.length);
    }
    return true;
}

std::string lossy_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        out += c.valid() ? text.substr(0, c.length) : kReplacement;
        text.remove_prefix(c.length);
    }
    return out;
}

}  // namespace rudi
