/*
 * Makes a random version-4 UUID. It takes sixteen bytes from the platform's random source, forces
 * the version and variant bits, and writes the bytes as lower-case hex with hyphens.
 */
#include "core/store/uuid.h"

#include <array>
#include <cstddef>

#include "platform/random.h"

namespace rudi::store {

Result<std::string> new_uuid_v4() {
    std::array<std::byte, 16> bytes{};
    if (auto filled = platform::fill_random(bytes); !filled) return fail(filled.error());
    // Only the high nibble of byte 6 and the top two bits of byte 8 are overwritten, which leaves
    // 122 random bits.
    bytes[6] = (bytes[6] & std::byte{0x0f}) | std::byte{0x40};  // version 4
    bytes[8] = (bytes[8] & std::byte{0x3f}) | std::byte{0x80};  // RFC 4122 variant

    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        const auto value = std::to_integer<unsigned>(bytes[i]);
        text += kDigits[value >> 4];
        text += kDigits[value & 0x0f];
    }
    return text;
}

}  // namespace rudi::store
