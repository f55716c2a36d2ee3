#include "core/store/utf8.h"

#include <cstddef>
#include <cstdint>

#include <fmt/format.h>

namespace rudi::store {
namespace {

bool is_continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Stored texts are mostly ASCII: test blocks of 16 bytes at once for a set high bit.
std::size_t skip_ascii_blocks(std::string_view text, std::size_t i) {
    constexpr std::size_t block = 16;
    while (i + block <= text.size()) {
        std::uint8_t any_high = 0;
        for (std::size_t k = 0; k < block; ++k) any_high |= static_cast<std::uint8_t>(text[i + k]);
        if (any_high & 0x80) break;
        i += block;
    }
    return i;
}

}  // namespace

std::optional<std::string> utf8_fault(std::string_view text) {
    const auto byte_at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        i = skip_ascii_blocks(text, i);
        if (i == text.size()) break;
        const std::uint8_t lead = byte_at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t width = 0;
        // The allowed range of the second byte excludes overlong forms, surrogates and
        // code points above U+10FFFF.
        std::uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            width = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            width = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            width = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return fmt::format("invalid utf-8 sequence of 1 bytes from index {}", i);
        }
        for (std::size_t k = 1; k < width; ++k) {
            if (i + k >= text.size()) {
                return fmt::format("incomplete utf-8 byte sequence from index {}", i);
            }
            const std::uint8_t next = byte_at(i + k);
            const bool fits = k == 1 ? (next >= low && next <= high) : is_continuation(next);
            if (!fits) return fmt::format("invalid utf-8 sequence of {} bytes from index {}", k, i);
        }
        i += width;
    }
    return std::nullopt;
}

}  // namespace rudi::store
