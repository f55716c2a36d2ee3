/*
 * Generates a hundred UUIDs, checks each one against the version-4 shape, and checks that no two
 * repeat, which also catches a source that returns fixed bytes.
 */
#include "core/store/uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/store/test_text_shape.h"

namespace rudi::store {
namespace {

TEST(NewUuidV4, IsLowerCaseHyphenatedWithVersionAndVariantBits) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto id = new_uuid_v4();
        ASSERT_TRUE(id.has_value()) << id.error();
        EXPECT_TRUE(test::is_uuid_v4(*id)) << *id;
        seen.insert(*id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace rudi::store
