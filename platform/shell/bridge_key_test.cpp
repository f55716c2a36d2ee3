/*
 * Checks a fresh key's length and alphabet, that two keys differ, and that key_matches accepts
 * only the same key.
 */
#include "platform/shell/bridge_key.h"

#include <gtest/gtest.h>

#include <string_view>

namespace rudi::shell {
namespace {

TEST(BridgeKey, IsTwentyZ85CharactersAndNewAtEveryStart) {
    constexpr std::string_view kZ85 =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    auto first = make_bridge_key();
    auto second = make_bridge_key();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 20u);
    EXPECT_EQ(first->find_first_not_of(kZ85), std::string::npos);
    // Two keys of 128 random bits are alike only by an all but impossible chance.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(key_matches(*first, *first));
    EXPECT_FALSE(key_matches(*first, *second));
}

}  // namespace
}  // namespace rudi::shell
