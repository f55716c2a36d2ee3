/*
 * Sets one variable to a value with a space and one to the empty string, and unsets a third. It
 * then checks that each comes back as set, and that only the unset one gives nullopt.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace rudi::platform {
namespace {

TEST(EnvironmentVariable, GivesTheValueAndTellsUnsetFromEmpty) {
    ::setenv("RUDI_PLATFORM_TEST_VALUE", "a b", 1);
    ::setenv("RUDI_PLATFORM_TEST_EMPTY", "", 1);
    ::unsetenv("RUDI_PLATFORM_TEST_UNSET");
    EXPECT_EQ(environment_variable("RUDI_PLATFORM_TEST_VALUE"), "a b");
    EXPECT_EQ(environment_variable("RUDI_PLATFORM_TEST_EMPTY"), "");
    EXPECT_EQ(environment_variable("RUDI_PLATFORM_TEST_UNSET"), std::nullopt);
}

}  // namespace
}  // namespace rudi::platform
