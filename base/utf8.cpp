/*
 * Decodes UTF-8 one character at a time, narrowing the range allowed for the second byte according
 * to the lead byte. Validation, fault messages and lossy repair are all built on that decoder.
 * first_break skips 16-byte blocks of ASCII before decoding and is shared by is_valid_utf8 and
 * utf8_fault. lossy_utf8 walks the text with the decoder alone, advancing by the length the
 * decoder reports for each character or invalid sequence.
 */
#include "base/utf8.h"

#include <fmt/format.h>

#include <cstdint>

namespace rudi {
namespace {

// The UTF-8 bytes of U+FFFD, appended once for each maximal invalid sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Texts are mostly ASCII: blocks of 16 bytes are tested at once for a set high bit.
std::size_t skip_ascii_blocks(std::string_view text, std::size_t i) {
    constexpr std::size_t kBlock = 16;
    while (i + kBlock <= text.size()) {
        std::uint8_t any_high = 0;
        // The OR of the 16 bytes has bit 7 set exactly when some byte is 0x80 or above. A tail
        // shorter than one block is left to the caller's per-character decoding.
        for (std::size_t k = 0; k < kBlock; ++k) any_high |= static_cast<std::uint8_t>(text[i + k]);
        if (any_high & 0x80) break;
        i += kBlock;
    }
    return i;
}

struct Break {
    std::size_t at;
    Utf8Char bytes;
};

// Where the text first stops being UTF-8, if it does.
std::optional<Break> first_break(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        i = skip_ascii_blocks(text, i);
        // A stop short of the end means a block held a high byte, or fewer than 16 bytes are left;
        // either way the next character is decoded on its own.
        if (i == text.size()) break;
        const Utf8Char c = decode_utf8_char(text.substr(i));
        if (!c.valid()) return Break{i, c};
        i += c.length;
    }
    return std::nullopt;
}

}  // namespace

Utf8Char decode_utf8_char(std::string_view text) {
    // Reading text[0] needs a non-empty text; every caller in this file checks that first.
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
        // After E0 the second byte must be at least A0, since lower values would be overlong
        // forms. After ED it must be at most 9F, since higher values would encode the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        needed = 3;
        code = lead & 0x07;
        // After F0 the second byte must be at least 90, ruling out overlong forms. After F4 it
        // must be at most 8F, keeping the code at or below U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // This branch takes continuation bytes 80–BF, the overlong leads C0 and C1, and F5–FF.
        return {U'\uFFFD', 1, Utf8Form::not_a_lead};
    }
    std::size_t length = 1;
    for (std::size_t i = 0; i < needed; ++i) {
        // length counts the bytes taken so far, so text that ends after E2 82 reports a cut-off
        // sequence of 2 bytes.
        if (length >= text.size()) return {U'\uFFFD', length, Utf8Form::cut_off};
        const auto next = static_cast<unsigned char>(text[length]);
        if (!in_range(next, low, high)) return {U'\uFFFD', length, Utf8Form::bad_continuation};
        // For E2 82 AC: code starts at 2, becomes 0x82, and then (0x82 << 6) | 0x2C = 0x20AC.
        code = (code << 6) | (next & 0x3F);
        ++length;
        // Only the first continuation byte has a narrowed range; every later one takes the full
        // 80–BF range.
        low = 0x80;
        high = 0xBF;
    }
    return {code, length, Utf8Form::character};
}

bool is_valid_utf8(std::string_view text) { return !first_break(text); }

std::optional<std::string> utf8_fault(std::string_view text) {
    const auto broken = first_break(text);
    if (!broken) return std::nullopt;
    if (broken->bytes.form == Utf8Form::cut_off) {
        return fmt::format("incomplete utf-8 byte sequence from index {}", broken->at);
    }
    return fmt::format("invalid utf-8 sequence of {} bytes from index {}", broken->bytes.length,
                       broken->at);
}

std::string lossy_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        out += c.valid() ? text.substr(0, c.length) : kReplacement;
        // An invalid sequence still has a length of at least 1, so the loop always advances.
        text.remove_prefix(c.length);
    }
    return out;
}

}  // namespace rudi
