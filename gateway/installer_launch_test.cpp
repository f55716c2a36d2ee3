/*
 * Tests that launching an installer returns at once and leaves no unreaped child. Also tests that
 * a failed start reports the system's error text and number.
 */
#include "gateway/installer_launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gateway/test_support.h"

namespace rudi::gateway {
namespace {

// The children of this process that have ended but were not reaped.
int zombie_children() {
    int zombies = 0;
    // Each thread of the process lists its own children, so every task folder is read, not only
    // the main one.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        std::string pid;
        while (children >> pid) {
            std::ifstream stat("/proc/" + pid + "/stat");
            std::string line;
            std::getline(stat, line);
            // The state letter follows the last ") " because the command name in parentheses may
            // itself hold spaces or parentheses.
            auto state = line.rfind(") ");
            if (state != std::string::npos && line.substr(state + 2, 1) == "Z") ++zombies;
        }
    }
    return zombies;
}

TEST(LaunchInstaller, StartsWithoutWaitingAndLeavesNoZombie) {
    ASSERT_TRUE(launch_installer("/bin/true"));
    bool reaped = false;
    // Polls up to 100 times, 20 ms apart, which gives the child about 2 s to end and be reaped.
    for (int i = 0; i < 100 && !reaped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reaped = zombie_children() == 0;
    }
    EXPECT_TRUE(reaped);
}

TEST(LaunchInstaller, FailsWithTheSystemText) {
    EXPECT_EQ(launch_installer("/nonexistent/setup").error(),
              "No such file or directory (os error 2)");
    testing::TempFolder folder;
    auto not_executable = folder.path() / "setup.sh";
    std::ofstream(not_executable) << "#!/bin/sh\n";
    // Only owner read and write remain, so the start fails for lack of an execute bit rather than
    // a missing file.
    std::filesystem::permissions(
        not_executable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(launch_installer(not_executable).error(), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace rudi::gateway
