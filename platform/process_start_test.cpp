/*
 * Tests launch_installer with small shell scripts in a temporary folder. A started script reports
 * its argument count through a marker file, and /proc shows when the child has been reaped.
 * Failures to start must come back as the system's texts.
 */
#include "platform/process_start.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace rudi::platform {
namespace {

namespace fs = std::filesystem;

// The children of this process, running or ended; an ended child stays one until it is reaped.
int child_count() {
    // Each thread's children file lists the pids of the children it started, so summing over all
    // threads counts every child of the process.
    int children = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        std::string pid;
        while (list >> pid) ++children;
    }
    return children;
}

// A private folder under the system's temporary folder, removed at the end.
class LaunchInstaller : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rudi-process-start-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(LaunchInstaller, StartsWithoutArgumentsOrWaitingAndLeavesNoZombie) {
    auto program = folder_ / "setup.sh";
    auto marker = folder_ / "marker";
    // The script writes $#, its argument count, to the marker, so "0" shows the child got no
    // arguments.
    std::ofstream(program) << "#!/bin/sh\necho \"$#\" > '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(launch_installer(program));
    std::string count;
    // Up to 3000 tries 20 ms apart, about a minute, for the marker to appear, since the launch
    // does not wait for the script.
    for (int i = 0; i < 3000 && count.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream(marker) >> count;
    }
    EXPECT_EQ(count, "0");
    bool reaped = false;
    // The count reaches 0 only once the background thread has reaped the ended child.
    for (int i = 0; i < 3000 && !reaped; ++i) {
        reaped = child_count() == 0;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(reaped);
}

// The failure text of starting `program`, or "<started>".
std::string failure_of(const fs::path& program) {
    auto started = launch_installer(program);
    return started ? "<started>" : started.error();
}

// A missing file gives ENOENT (2), a file without the execute bit EACCES (13), and an executable
// text file with no #! line ENOEXEC (8).
TEST_F(LaunchInstaller, FailsWithTheSystemText) {
    EXPECT_EQ(failure_of(folder_ / "missing"), "No such file or directory (os error 2)");
    auto not_executable = folder_ / "setup.sh";
    std::ofstream(not_executable) << "#!/bin/sh\n";
    fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(failure_of(not_executable), "Permission denied (os error 13)");
    auto not_program = folder_ / "notes.txt";
    std::ofstream(not_program) << "just text";
    fs::permissions(not_program, fs::perms::owner_all);
    EXPECT_EQ(failure_of(not_program), "Exec format error (os error 8)");
}

}  // namespace
}  // namespace rudi::platform
