#pragma once

// Where the run of bytes that the reader or the writer of a JSON string takes as they are ends.
// With SSE2, which every x86-64 has, sixteen bytes are tested at a time and only the last few
// one by one; without it (arm64) every byte is tested by itself. A file that defines
// RUDI_JSON_BYTEWISE before it includes this one gets the byte-by-byte scans on x86-64 too, as
// the tests do. Each including file has its own copy (internal linkage), so two builds of the
// scans can live in one program, and the compiler inlines a copy or not as it sees fit there.

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__) && !defined(RUDI_JSON_BYTEWISE)
#define RUDI_JSON_SSE2
#include <emmintrin.h>
#endif

namespace rudi::json {
namespace {

// Escape for each byte below 0x20 and for `"` and `\`; 0 means the byte is written as it is.
constexpr std::array<char, 256> kShortEscapes = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 'u';
    t['\b'] = 'b';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\f'] = 'f';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

// The index of the first byte from `from` on that ends the plain run of a string for the
// reader: `"`, `\`, a control character or a non-ASCII byte.
[[maybe_unused]] std::size_t plain_ascii_end(std::string_view text, std::size_t from) {
    std::size_t i = from;
#ifdef RUDI_JSON_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (i + 16 <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // Signed, a byte below the blank is a control character or (negative) a non-ASCII byte.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
            _mm_cmplt_epi8(bytes, space));
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++i;
    }
    return i;
}

// The index of the first byte from `from` on that the writer escapes: `"`, `\` or below 0x20.
[[maybe_unused]] std::size_t unescaped_end(std::string_view text, std::size_t from) {
    std::size_t i = from;
#ifdef RUDI_JSON_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i below_blank = _mm_set1_epi8(0x1F);
    while (i + 16 <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // Unsigned: a byte is at most 0x1F exactly when max(byte, 0x1F) is 0x1F.
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, below_blank), below_blank);
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < text.size() && kShortEscapes[static_cast<unsigned char>(text[i])] == 0) ++i;
    return i;
}

}  // namespace
}  // namespace rudi::json
