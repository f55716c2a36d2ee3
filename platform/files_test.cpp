/*
 * Tests the file functions of files.h, each in a fresh temporary folder. Replacing writes must
 * leave only the target behind, and faults must come back as the system's message with its code.
 * Executable files and private folders must keep their rules about links, folders and permissions.
 * The unnamed way of staging behind write_file_replacing and the named way from replacing_write.h
 * run through one table of cases, including writers killed part way. Staging files have the shape
 * .<target>.<digits>.<digits>.tmp and are removed only when no live writer holds their lock.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/replacing_write.h"

namespace rudi::platform {
namespace {

namespace fs = std::filesystem;

// A private folder under the system's temporary folder, removed at the end.
class Files : public ::testing::Test {
  protected:
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the folder,
    // so the pattern string becomes the folder's path; a null result stops the test before root_
    // is set.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rudi-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    // remove_all also clears whatever a failed test left, removing links without following them.
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

// Writing 10000 bytes and then 5 shows the target is truncated, not overwritten in place; a single
// entry in the folder shows no staging file survives a successful write.
TEST_F(Files, ReplacesTheWholeContentAndLeavesNothingBeside) {
    const auto target = root_ / "book.xlsx";
    ASSERT_TRUE(write_file_replacing(target, std::string(10000, 'x')));
    ASSERT_TRUE(write_file_replacing(target, "short"));
    EXPECT_EQ(read_whole_file(target).value(), "short");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 1);
}

// A missing parent gives ENOENT (2) and a folder as target gives EISDIR (21); the last check shows
// the failed write left the folder in place.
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
    // An empty path names no entry, so it counts as absent.
    EXPECT_FALSE(path_exists(""));
}

// A long first content replaced by a short one shows truncation; only the owner's execute bit is
// checked, whatever else the mode holds.
TEST_F(Files, AnExecutableFileGetsTheOwnersExecuteBitAndReplacesTheOldOne) {
    const auto program = root_ / "setup.sh";
    ASSERT_TRUE(write_executable_file(program, std::string(100000, 'x')));
    ASSERT_TRUE(write_executable_file(program, "#!/bin/sh\n"));
    EXPECT_EQ(read_whole_file(program).value(), "#!/bin/sh\n");
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(Files, AnExecutableFileIsNotWrittenThroughALinkOrUnderAFolderName) {
    // The link points at a path that does not exist: the write must fail with ELOOP (40) and must
    // not create the file the link names.
    fs::create_symlink(root_ / "elsewhere.sh", root_ / "link.sh");
    EXPECT_EQ(write_executable_file(root_ / "link.sh", "x").error(),
              "Too many levels of symbolic links (os error 40)");
    EXPECT_FALSE(path_exists(root_ / "elsewhere.sh"));
    EXPECT_EQ(write_executable_file(root_, "x").error(), "Is a directory (os error 21)");
    // A three-byte path with a NUL in the middle must fail with EINVAL (22).
    EXPECT_EQ(write_executable_file(std::string("a\0b", 3), "x").error(),
              "Invalid argument (os error 22)");
}

// The missing parent is created too; the mode must be exactly owner_all (0700), and a second call
// on the existing folder still succeeds.
TEST_F(Files, APrivateFolderIsCreatedForTheOwnerAlone) {
    const auto folder = root_ / "parent" / "private";
    ASSERT_TRUE(make_private_folder(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(make_private_folder(folder));
}

// The folder starts as 0777; only the write bits of group and others are checked afterwards, so
// the read and execute bits they keep do not matter here.
TEST_F(Files, APrivateFolderLosesTheWriteRightsOfOthers) {
    const auto folder = root_ / "shared";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    ASSERT_TRUE(make_private_folder(folder));
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
}

// A link to a real folder and a regular file are both refused with EACCES (13) instead of being
// used.
TEST_F(Files, APrivateFolderIsNeverALinkOrAFile) {
    fs::create_directory(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "link");
    EXPECT_EQ(make_private_folder(root_ / "link").error(), "Permission denied (os error 13)");
    ASSERT_TRUE(write_file_replacing(root_ / "file", ""));
    EXPECT_EQ(make_private_folder(root_ / "file").error(), "Permission denied (os error 13)");
}

// Names of the folder's direct entries, as a set so that comparisons ignore listing order.
std::set<std::string> entries_of(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

using ReplacingWrite = Status (*)(const fs::path&, std::string_view);

// Each staging way paired with a name printed beside failures, so that one loop of cases covers
// both ways.
const struct {
    const char* name;
    ReplacingWrite write;
} kReplacingWrites[] = {
    {"unnamed staging file", write_file_replacing},
    {"named staging file", write_replacing_through_named_file},
};

// A write into a missing folder or onto a folder must leave no staging file; the folder is removed
// at the end of each round, so the next way starts with only book.xlsx.
TEST_F(Files, BothStagingWaysReplaceTheTargetAndFailWithTheSystemsMessages) {
    for (const auto& way : kReplacingWrites) {
        const auto target = root_ / "book.xlsx";
        ASSERT_TRUE(way.write(target, std::string(100000, 'x'))) << way.name;
        ASSERT_TRUE(way.write(target, "short")) << way.name;
        EXPECT_EQ(read_whole_file(target).value(), "short") << way.name;
        EXPECT_EQ(entries_of(root_), std::set<std::string>{"book.xlsx"}) << way.name;
        EXPECT_EQ(way.write(root_ / "missing" / "book.xlsx", "x").error(),
                  "No such file or directory (os error 2)")
            << way.name;
        fs::create_directories(root_ / "folder");
        EXPECT_EQ(way.write(root_ / "folder", "x").error(), "Is a directory (os error 21)")
            << way.name;
        EXPECT_EQ(entries_of(root_), (std::set<std::string>{"book.xlsx", "folder"})) << way.name;
        fs::remove_all(root_ / "folder");
    }
}

// A writer killed at a random moment leaves the old target or the whole new one, and whatever
// it staged is gone after the next write of the same target.
TEST_F(Files, AWriterKilledAtAnyMomentLeavesAWholeTargetAndNothingTheNextWriteKeeps) {
    const auto target = root_ / "q.pdf";
    // 6 MiB of 'a' and 6 MiB plus one byte of 'b': a torn or truncated target differs from both in
    // size or content.
    const std::string first(6 << 20, 'a');
    const std::string second((6 << 20) + 1, 'b');
    std::random_device seed;
    std::mt19937 random(seed());
    for (const auto& way : kReplacingWrites) {
        ASSERT_TRUE(write_file_replacing(target, first));
        int left_behind = 0;
        for (int round = 0; round < 30; ++round) {
            // The child alternates the two contents without end, so the kill lands at a random
            // point of some write.
            const pid_t writer = ::fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                for (;;) {
                    way.write(target, second);
                    way.write(target, first);
                }
            }
            // A delay under 40 ms picks the kill point; SIGKILL gives the writer no chance to
            // clean up, so only removal by lock handles what it staged.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
            ::kill(writer, SIGKILL);
            int status = 0;
            // Waiting for the child makes sure it has ended, and with it its locks, before the
            // target is checked.
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
            const std::string content = read_whole_file(target).value();
            EXPECT_TRUE(content == first || content == second)
                << way.name << ": a target of " << content.size() << " bytes";
            // Entries beyond the target are what the killed writer staged; they are allowed here
            // and only counted for the report.
            left_behind += static_cast<int>(entries_of(root_).size()) - 1;
            // The next write must remove every file the dead writer staged, since its lock ended
            // with it.
            ASSERT_TRUE(write_file_replacing(target, first));
            EXPECT_EQ(entries_of(root_), std::set<std::string>{"q.pdf"}) << way.name;
        }
        std::cout << way.name << ": " << left_behind << " of 30 killed writers left a file\n";
    }
}

TEST_F(Files, AWriteRemovesOnlyStagingFilesOfItsTargetWhoseWriterIsGone) {
    // Each name misses the staging shape in one way: a word for a number, one number, a suffix
    // after .tmp, no leading dot, another target, an empty number (twice), no .tmp, a sign; the
    // write must keep them all.
    const char* kept[] = {
        ".book.xlsx.backup.tmp", ".book.xlsx.1.tmp",    ".book.xlsx.1.2.tmp.keep",
        "book.xlsx.1.2.tmp",     ".other.xlsx.1.2.tmp", ".book.xlsx..2.tmp",
        ".book.xlsx.1..tmp",     ".book.xlsx.1.2",      ".book.xlsx.-1.2.tmp",
    };
    for (const char* name : kept) ASSERT_TRUE(write_file_replacing(root_ / name, "mine"));
    // Matches the shape and nobody holds its lock, so it is removed as abandoned.
    ASSERT_TRUE(write_file_replacing(root_ / ".book.xlsx.4242.0.tmp", "abandoned"));
    // This one matches too, but the lock taken below stands for a live writer, so it must stay.
    ASSERT_TRUE(write_file_replacing(root_ / ".book.xlsx.4242.1.tmp", "being written"));
    // A folder matching the shape is kept, since only regular files are removed.
    fs::create_directory(root_ / ".book.xlsx.4242.2.tmp");
    // A link matching the shape is kept, and so is the file it points at: the link is not
    // followed.
    fs::create_symlink(root_ / "book.xlsx.1.2.tmp", root_ / ".book.xlsx.4242.3.tmp");
    const int live = ::open((root_ / ".book.xlsx.4242.1.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(
        {".book.xlsx.4242.1.tmp", ".book.xlsx.4242.2.tmp", ".book.xlsx.4242.3.tmp", "book.xlsx"});
    ASSERT_TRUE(write_file_replacing(root_ / "book.xlsx", "new"));
    EXPECT_EQ(entries_of(root_), expected);

    ::close(live);
    // Closing the descriptor dropped the lock, so this write finds that file abandoned and removes
    // it.
    ASSERT_TRUE(write_file_replacing(root_ / "book.xlsx", "newer"));
    expected.erase(".book.xlsx.4242.1.tmp");
    EXPECT_EQ(entries_of(root_), expected);
    EXPECT_EQ(read_whole_file(root_ / "book.xlsx").value(), "newer");
}

// A bare file name has an empty parent path, so the write must stage in the working folder; that
// folder is restored before any assertion can stop the test.
TEST_F(Files, ATargetWithoutAFolderIsWrittenInTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    const Status written = write_file_replacing("plain.csv", "x");
    fs::current_path(before);
    ASSERT_TRUE(written);
    EXPECT_EQ(entries_of(root_), std::set<std::string>{"plain.csv"});
}

}  // namespace
}  // namespace rudi::platform
