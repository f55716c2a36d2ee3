#include "gateway/response_body.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace rudi::gateway {
namespace {

// Pieces of many sizes, across the first block and several doublings, arrive whole and in
// order.
TEST(ResponseBody, KeepsEveryPieceInOrderWhileItGrows) {
    ResponseBody body;
    std::string expected;
    for (std::size_t size : {0u, 1u, 100u, 16384u, 65535u, 2u, 70000u, 300000u, 1u, 1500000u}) {
        std::string piece(size, static_cast<char>('a' + expected.size() % 26));
        ASSERT_TRUE(body.append(piece));
        expected += piece;
        ASSERT_EQ(body.bytes(), expected);
    }
}

TEST(ResponseBody, MovesWithoutCopyingAndClearsToEmpty) {
    ResponseBody body;
    ASSERT_TRUE(body.append("first"));
    const char* held = body.bytes().data();
    ResponseBody moved(std::move(body));
    EXPECT_EQ(moved.bytes(), "first");
    EXPECT_EQ(moved.bytes().data(), held);
    EXPECT_TRUE(body.bytes().empty());

    ResponseBody assigned;
    ASSERT_TRUE(assigned.append("other"));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.bytes(), "first");

    assigned.clear();
    EXPECT_TRUE(assigned.bytes().empty());
    ASSERT_TRUE(assigned.append("again"));
    EXPECT_EQ(assigned.bytes(), "again");
}

}  // namespace
}  // namespace rudi::gateway
