/*
 * Reads version text in two ways. parse_version takes up to three dot-separated parts and turns
 * any part it cannot read into 0. parse_release_version reads exactly three decimal numbers with
 * from_chars and fails on anything else.
 */
#include "base/version.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace rudi {
namespace {

std::uint32_t parse_part(std::string_view part) {
    // Only one '+' is dropped, so "++1" still leaves "+1", which fails the digit check and reads
    // as 0.
    if (part.starts_with('+')) part.remove_prefix(1);
    // A sign, space or letter anywhere in the part makes it 0 rather than a number read from its
    // prefix.
    if (part.empty() ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // A value above 2^32 - 1, such as 4294967296, gives result_out_of_range and so reads as 0.
    if (error != std::errc() || end != part.data() + part.size()) return 0;
    return value;
}

}  // namespace

Version parse_version(std::string_view text) {
    std::array<std::uint32_t, 3> parts = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // At npos, substr takes the rest of the text and the loop stops, so "0.2" leaves patch at
        // 0; any parts after the third are never read.
        auto dot = text.find('.');
        parts[i] = parse_part(text.substr(0, dot));
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return {parts[0], parts[1], parts[2]};
}

Result<Version> parse_release_version(std::string_view text) {
    std::uint32_t parts[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '.') return fail("invalid version " + std::string(text));
            ++at;
        }
        // from_chars stops at the first byte that is not a digit, and for an unsigned type it
        // takes no sign. The dot check on the next pass and the end check after the loop reject
        // whatever is left over.
        auto [next, error] = std::from_chars(at, end, parts[i]);
        if (error != std::errc()) return fail("invalid version " + std::string(text));
        at = next;
    }
    if (at != end) return fail("invalid version " + std::string(text));
    return Version{parts[0], parts[1], parts[2]};
}

}  // namespace rudi
