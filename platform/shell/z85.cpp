/*
 * Encodes bytes as Z85 text, turning each 4-byte group, read big-endian, into five characters from
 * the 85-character alphabet.
 */
#include "platform/shell/z85.h"

#include <cstdint>
#include <string_view>

namespace rudi::shell {

namespace {
constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
}

std::string z85_encode(std::span<const unsigned char> bytes) {
    std::string out;
    out.reserve(bytes.size() / 4 * 5);
    // Only whole groups are encoded, so a caller must keep to the multiple-of-4 length. An empty
    // span gives an empty string.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t group = (std::uint32_t{bytes[at]} << 24) |
                              (std::uint32_t{bytes[at + 1]} << 16) |
                              (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
        char digits[5];
        // Fills the digits from the last one back, so the most significant comes first. For
        // example, a group of 85 gives "00010".
        for (int i = 4; i >= 0; --i) {
            digits[i] = kAlphabet[group % 85];
            group /= 85;
        }
        out.append(digits, 5);
    }
    return out;
}

}  // namespace rudi::shell
