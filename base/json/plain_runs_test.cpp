#include "base/json/plain_runs.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/plain_runs_bytewise.h"

namespace rudi::json {
namespace {

using RunEnd = std::size_t (*)(std::string_view, std::size_t);

struct Twin {
    const char* name;
    RunEnd end;
};

// The scans that this build's reader and writer use (with SSE2 on x86-64) and the byte-by-byte
// ones of builds without SSE2: both must give the same ends.
const Twin kPlainAsciiTwins[] = {{"built", plain_ascii_end},
                                 {"bytewise", plain_ascii_end_bytewise}};
const Twin kUnescapedTwins[] = {{"built", unescaped_end}, {"bytewise", unescaped_end_bytewise}};

// Two blocks of sixteen bytes and a tail, scanned from the start, from within a block, from
// either side of a block's edge and from the end.
constexpr std::size_t kTextLength = 40;
constexpr std::size_t kStarts[] = {0, 1, 15, 16, 17, 31, 32, 39, 40};

bool ends_plain_ascii(unsigned char c) { return c == '"' || c == '\\' || c < 0x20 || c >= 0x80; }
bool needs_escape(unsigned char c) { return c == '"' || c == '\\' || c < 0x20; }

// Plain letters with one byte of every value at every place in turn: the scan ends at that
// byte when it is one that ends the run and lies at or after the start, else at the text's end.
void expect_ends_at_the_one_stop(const Twin& twin, bool (*stops)(unsigned char)) {
    SCOPED_TRACE(twin.name);
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        for (std::size_t at = 0; at < kTextLength; ++at) {
            std::string text(kTextLength, 'a');
            text[at] = static_cast<char>(byte);
            for (const std::size_t from : kStarts) {
                const std::size_t want = stops(byte) && at >= from ? at : kTextLength;
                EXPECT_EQ(twin.end(text, from), want)
                    << "byte " << value << " at " << at << " from " << from;
            }
        }
    }
}

// The bytes after a view are not its own, even when they would end the run.
void expect_ends_at_the_view_end(const Twin& twin) {
    SCOPED_TRACE(twin.name);
    const std::string text = std::string(kTextLength, 'a') + std::string(16, '"');
    for (std::size_t length = 0; length <= kTextLength; ++length)
        EXPECT_EQ(twin.end(std::string_view(text).substr(0, length), 0), length);
}

TEST(PlainAsciiEnd, StopsAtQuoteBackslashControlAndNonAsciiBytes) {
    for (const Twin& twin : kPlainAsciiTwins) expect_ends_at_the_one_stop(twin, ends_plain_ascii);
}

TEST(PlainAsciiEnd, StopsAtTheEndOfTheText) {
    for (const Twin& twin : kPlainAsciiTwins) expect_ends_at_the_view_end(twin);
}

TEST(UnescapedEnd, StopsAtQuoteBackslashAndControlBytes) {
    for (const Twin& twin : kUnescapedTwins) expect_ends_at_the_one_stop(twin, needs_escape);
}

TEST(UnescapedEnd, StopsAtTheEndOfTheText) {
    for (const Twin& twin : kUnescapedTwins) expect_ends_at_the_view_end(twin);
}

}  // namespace
}  // namespace rudi::json
