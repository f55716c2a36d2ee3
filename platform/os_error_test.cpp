/*
 * Checks the format for a bare errno, a system_category code and an errc enumerator; the expected
 * texts are Linux's messages and numbers.
 */
#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace rudi::platform {
namespace {

TEST(OsErrorText, IsTheSystemsMessageAndCode) {
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(os_error_text(std::error_code(EACCES, std::system_category())),
              "Permission denied (os error 13)");
    EXPECT_EQ(os_error_text(std::make_error_code(std::errc::not_a_directory)),
              "Not a directory (os error 20)");
}

}  // namespace
}  // namespace rudi::platform
