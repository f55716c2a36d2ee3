/*
 * Makes the run's bridge key from 16 random bytes written as Z85, and compares a given key with
 * it.
 */
#include "platform/shell/bridge_key.h"

#include <array>
#include <cstddef>

#include "platform/random.h"
#include "platform/shell/z85.h"

namespace rudi::shell {

Result<std::string> make_bridge_key() {
    std::array<unsigned char, 16> bytes{};
    auto filled = platform::fill_random(std::as_writable_bytes(std::span(bytes)));
    if (!filled) return fail(filled.error());
    return z85_encode(bytes);
}

bool key_matches(std::string_view expected, const std::optional<std::string>& given) {
    // A missing key, a key of another length and an empty expected key never match.
    if (!given || given->size() != expected.size() || expected.empty()) return false;
    // Any differing bit stays set.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ (*given)[i]);
    return difference == 0;
}

}  // namespace rudi::shell
