/*
 * Tests utf8_fault on valid text, on each kind of rejected lead or continuation byte, on texts cut
 * off at the end, and on faults lying past the first ASCII blocks.
 */
#include "core/store/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rudi::store {
namespace {

TEST(Utf8Fault, NamesWhereTheTextStopsBeingUtf8) {
    struct Case {
        std::string text;
        std::optional<std::string> fault;
    };
    // The byte count in a fault is the number of bytes read before the bad one. Overlong,
    // surrogate and above-U+10FFFF forms fail at their second byte and report 1, while
    // "\xf0\x9f\x98x" fails at its fourth and reports 3. The long cases put the fault at index 33
    // and 31, past two 16-byte blocks, so the skipper must stop where the high byte is.
    const Case cases[] = {
        {"", std::nullopt},
        {"Untitled Quote", std::nullopt},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf", std::nullopt},
        {"\xff", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"ab\x80", "invalid utf-8 sequence of 1 bytes from index 2"},
        {"\xc0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},          // overlong
        {"\xe0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong
        {"\xed\xa0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // surrogate
        {"\xf4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // above U+10FFFF
        {"a\xe2\x82x", "invalid utf-8 sequence of 2 bytes from index 1"},
        {"\xf0\x9f\x98x", "invalid utf-8 sequence of 3 bytes from index 0"},
        {"a\xc3", "incomplete utf-8 byte sequence from index 1"},
        {"\xf0\x9f\x98", "incomplete utf-8 byte sequence from index 0"},
        // Past the first blocks of plain ASCII.
        {std::string(40, 'a') + "\xc3\xa9" + std::string(20, 'b'), std::nullopt},
        {std::string(33, 'a') + "\xff" + std::string(20, 'b'),
         "invalid utf-8 sequence of 1 bytes from index 33"},
        {std::string(31, 'a') + "\xe2\x82", "incomplete utf-8 byte sequence from index 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_fault(c.text), c.fault) << c.text;
}

}  // namespace
}  // namespace rudi::store
