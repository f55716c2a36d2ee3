/*
 * Finds the first place where a text stops being UTF-8. Runs of ASCII are skipped in 16-byte
 * blocks, and every other position goes to decode_utf8_char, whose form picks one of the two fault
 * messages.
 */
#include "core/store/utf8.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>

#include "core/utf8.h"

namespace rudi::store {
namespace {

// Stored texts are mostly ASCII: test blocks of 16 bytes at once for a set high bit.
std::size_t skip_ascii_blocks(std::string_view text, std::size_t i) {
    constexpr std::size_t block = 16;
    // Only whole blocks are tested. A tail shorter than 16 bytes, or a block with any high bit
    // set, is left to the per-character decode.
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
    std::size_t i = 0;
    while (i < text.size()) {
        i = skip_ascii_blocks(text, i);
        // Skipping can end exactly at the end of the text, and the decoder reads its first byte
        // unchecked, so it must not be given an empty view.
        if (i == text.size()) break;
        const Utf8Char c = decode_utf8_char(text.substr(i));
        if (c.form == Utf8Form::cut_off) {
            return fmt::format("incomplete utf-8 byte sequence from index {}", i);
        }
        if (!c.valid()) {
            return fmt::format("invalid utf-8 sequence of {} bytes from index {}", c.length, i);
        }
        i += c.length;
    }
    return std::nullopt;
}

}  // namespace rudi::store
