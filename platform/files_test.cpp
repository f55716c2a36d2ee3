#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace rudi::platform {
namespace {

namespace fs = std::filesystem;

// A private folder under the system's temporary folder, removed at the end.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rudi-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(Files, ReplacesTheWholeContentAndLeavesNothingBeside) {
    const auto target = root_ / "book.xlsx";
    ASSERT_TRUE(write_file_replacing(target, std::string(10000, 'x')));
    ASSERT_TRUE(write_file_replacing(target, "short"));
    EXPECT_EQ(read_whole_file(target).value(), "short");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(Files, FaultsAreTheSystemsMessages) {
    EXPECT_EQ(write_file_replacing(root_ / "missing" / "book.xlsx", "x").error(),
              "No such file or directory (os error 2)");
    fs::create_directories(root_ / "folder");
    EXPECT_EQ(write_file_replacing(root_ / "folder", "x").error(), "Is a directory (os error 21)");
    EXPECT_EQ(read_whole_file(root_ / "missing").error(), "No such file or directory (os error 2)");
    EXPECT_EQ(read_whole_file(root_ / "folder").error(), "Is a directory (os error 21)");
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));
}

TEST_F(Files, PathExistsForEveryKindOfEntry) {
    ASSERT_TRUE(write_file_replacing(root_ / "file", ""));
    EXPECT_TRUE(path_exists(root_ / "file"));
    EXPECT_TRUE(path_exists(root_));
    EXPECT_FALSE(path_exists(root_ / "none"));
    EXPECT_FALSE(path_exists(""));
}

TEST_F(Files, AnExecutableFileGetsTheOwnersExecuteBitAndReplacesTheOldOne) {
    const auto program = root_ / "setup.sh";
    ASSERT_TRUE(write_executable_file(program, std::string(100000, 'x')));
    ASSERT_TRUE(write_executable_file(program, "#!/bin/sh\n"));
    EXPECT_EQ(read_whole_file(program).value(), "#!/bin/sh\n");
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(Files, AnExecutableFileIsNotWrittenThroughALinkOrUnderAFolderName) {
    fs::create_symlink(root_ / "elsewhere.sh", root_ / "link.sh");
    EXPECT_EQ(write_executable_file(root_ / "link.sh", "x").error(),
              "Too many levels of symbolic links (os error 40)");
    EXPECT_FALSE(path_exists(root_ / "elsewhere.sh"));
    EXPECT_EQ(write_executable_file(root_, "x").error(), "Is a directory (os error 21)");
    EXPECT_EQ(write_executable_file(std::string("a\0b", 3), "x").error(),
              "Invalid argument (os error 22)");
}

TEST_F(Files, APrivateFolderIsCreatedForTheOwnerAlone) {
    const auto folder = root_ / "parent" / "private";
    ASSERT_TRUE(make_private_folder(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(make_private_folder(folder));
}

TEST_F(Files, APrivateFolderLosesTheWriteRightsOfOthers) {
    const auto folder = root_ / "shared";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    ASSERT_TRUE(make_private_folder(folder));
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
}

TEST_F(Files, APrivateFolderIsNeverALinkOrAFile) {
    fs::create_directory(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "link");
    EXPECT_EQ(make_private_folder(root_ / "link").error(), "Permission denied (os error 13)");
    ASSERT_TRUE(write_file_replacing(root_ / "file", ""));
    EXPECT_EQ(make_private_folder(root_ / "file").error(), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace rudi::platform
