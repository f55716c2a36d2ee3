/*
 * Tests write_file_replacing, read_whole_file and path_exists inside a temporary data home, using
 * its root_ as scratch space.
 */
#include "export/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "export/test_data_home.h"

namespace rudi {
namespace {

using WholeFile = test::TempDataHome;

TEST_F(WholeFile, ReplacesTheWholeContentAndLeavesNothingBeside) {
    const auto target = root_ / "book.xlsx";
    // Writing a long content before a short one shows that the second write leaves no tail of the
    // first.
    ASSERT_TRUE(write_file_replacing(target, std::string(10000, 'x')));
    ASSERT_TRUE(write_file_replacing(target, "short"));
    EXPECT_EQ(read_whole_file(target).value(), "short");
    int entries = 0;
    // A single entry in the folder means no temporary or backup file stays beside the target.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(WholeFile, FaultsAreTheSystemsMessages) {
    // Errors carry the system's message followed by the error number.
    EXPECT_EQ(write_file_replacing(root_ / "missing" / "book.xlsx", "x").error(),
              "No such file or directory (os error 2)");
    std::filesystem::create_directories(root_ / "folder");
    EXPECT_EQ(write_file_replacing(root_ / "folder", "x").error(), "Is a directory (os error 21)");
    EXPECT_EQ(read_whole_file(root_ / "missing").error(), "No such file or directory (os error 2)");
    // A failed write over a folder leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "folder"));
}

TEST_F(WholeFile, PathExistsForEveryKindOfEntry) {
    ASSERT_TRUE(write_file_replacing(root_ / "file", ""));
    EXPECT_TRUE(path_exists(root_ / "file"));
    EXPECT_TRUE(path_exists(root_));
    EXPECT_FALSE(path_exists(root_ / "none"));
    EXPECT_FALSE(path_exists(""));
}

}  // namespace
}  // namespace rudi
