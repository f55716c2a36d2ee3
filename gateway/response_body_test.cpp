/*
 * Drives ResponseBody through growth, limits, reserve, moves and clear, checking the bytes kept
 * and the Added result of each call.
 */
#include "gateway/response_body.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rudi::gateway {
namespace {

using Added = ResponseBody::Added;
// Far above the 1952023 bytes the first test appends, so no piece there meets the limit.
constexpr std::size_t kRoomy = 64 * 1024 * 1024;

// Pieces of many sizes, across the first block and several doublings, arrive whole and in
// order.
TEST(ResponseBody, KeepsEveryPieceInOrderWhileItGrows) {
    ResponseBody body(kRoomy);
    std::string expected;
    // Capacity is 65536 after the first pieces, 131072 at 65535, 262144 at 70000 and 524288 at
    // 300000; at 1500000 it becomes 1952023, where the needed size beats the doubling.
    for (std::size_t size : {0u, 1u, 100u, 16384u, 65535u, 2u, 70000u, 300000u, 1u, 1500000u}) {
        // Each piece takes its letter from the length so far, so a piece copied to the wrong place
        // changes the text.
        std::string piece(size, static_cast<char>('a' + expected.size() % 26));
        ASSERT_EQ(body.append(piece), Added::all);
        expected += piece;
        ASSERT_EQ(body.bytes(), expected);
    }
}

// A body takes bytes up to its limit exactly; a piece that would pass it is refused whole and
// leaves what came before as it was.
TEST(ResponseBody, RefusesWhatWouldPassTheLimit) {
    struct Case {
        std::size_t limit;
        std::vector<std::size_t> pieces;
        std::size_t kept;
        Added last;
    };
    // In the 100000 cases the second growth is clamped from the doubled 131072 down to the limit
    // itself.
    const Case cases[] = {
        {0, {1}, 0, Added::beyond_limit},
        {0, {0}, 0, Added::all},
        {7, {7}, 7, Added::all},
        {7, {3, 4}, 7, Added::all},
        {7, {3, 5}, 3, Added::beyond_limit},
        {7, {7, 1}, 7, Added::beyond_limit},
        {100000, {65536, 34464}, 100000, Added::all},
        {100000, {65536, 34465}, 65536, Added::beyond_limit},
    };
    for (const auto& c : cases) {
        ResponseBody body(c.limit);
        Added last = Added::all;
        // Only the result of the last piece is compared; kept counts the bytes held after all
        // pieces.
        for (std::size_t size : c.pieces) last = body.append(std::string(size, 'x'));
        EXPECT_EQ(last, c.last) << c.limit;
        EXPECT_EQ(body.bytes().size(), c.kept) << c.limit;
    }
}

TEST(ResponseBody, ReservesAnAnnouncedLengthUpToTheLimit) {
    ResponseBody body(1000);
    EXPECT_EQ(body.reserve(1001), Added::beyond_limit);
    ASSERT_EQ(body.reserve(1000), Added::all);
    const char* block = body.bytes().data();
    ASSERT_EQ(body.append(std::string(600, 'a')), Added::all);
    ASSERT_EQ(body.append(std::string(400, 'b')), Added::all);
    // Reserving the whole limit made the block big enough, so neither append reallocated it.
    EXPECT_EQ(body.bytes().data(), block);  // no block of its own was needed
    EXPECT_EQ(body.bytes(), std::string(600, 'a') + std::string(400, 'b'));
    EXPECT_EQ(body.append("c"), Added::beyond_limit);
}

TEST(ResponseBody, MovesWithoutCopyingAndClearsToEmpty) {
    ResponseBody body(kRoomy);
    ASSERT_EQ(body.append("first"), Added::all);
    const char* held = body.bytes().data();
    // The source is left without bytes but keeps its limit.
    ResponseBody moved(std::move(body));
    EXPECT_EQ(moved.bytes(), "first");
    EXPECT_EQ(moved.bytes().data(), held);
    EXPECT_EQ(moved.limit(), kRoomy);
    EXPECT_TRUE(body.bytes().empty());

    ResponseBody assigned(kRoomy);
    ASSERT_EQ(assigned.append("other"), Added::all);
    // This swaps, so the block holding "other" ends up in moved and is freed by its destructor.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.bytes(), "first");

    // clear keeps the limit, so the body takes bytes again afterwards.
    assigned.clear();
    EXPECT_TRUE(assigned.bytes().empty());
    ASSERT_EQ(assigned.append("again"), Added::all);
    EXPECT_EQ(assigned.bytes(), "again");
}

TEST(ResponseBody, AnEmptyBodyHoldsNothing) {
    ResponseBody body;
    EXPECT_EQ(body.limit(), 0u);
    EXPECT_EQ(body.append(""), Added::all);
    EXPECT_EQ(body.append("x"), Added::beyond_limit);
}

}  // namespace
}  // namespace rudi::gateway
