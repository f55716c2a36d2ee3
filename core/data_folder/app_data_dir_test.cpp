/*
 * Drives app_data_dir through a real folder per test, steered by XDG_DATA_HOME and HOME through
 * ScopedEnv. SetUp makes a fresh root under the system temp folder, named after the test and the
 * process id, so separate runs do not share folders. The cases cover the join and parent creation,
 * repeated calls, the fallback under HOME when XDG_DATA_HOME is relative, the "unknown path"
 * fault, and the OS message and code when the folder cannot be created.
 */
#include "core/data_folder/app_data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace rudi {
namespace {

namespace fs = std::filesystem;

// Sets or clears one environment variable for the life of a test and puts it back after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into old_ because a later setenv may overwrite the storage that
        // getenv's pointer refers to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // name_ is a borrowed pointer, so the name passed in must outlive the object; the tests pass
    // string literals.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copies are deleted so that two destructors cannot both restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class AppDataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("rudi-app-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are added back before removal so a folder left read-only cannot stop
        // remove_all. Errors are ignored so that cleanup never fails a test.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    AppHandle app_{"com.rudi.quote"};
    fs::path root_;
};

TEST_F(AppDataDirTest, JoinsTheIdentifierToXdgDataHomeAndCreatesMissingParents) {
    const fs::path base = root_ / "a" / "b";
    ScopedEnv xdg("XDG_DATA_HOME", base.c_str());
    const auto folder = app_data_dir(app_);
    ASSERT_TRUE(folder.has_value()) << folder.error();
    EXPECT_EQ(*folder, base / "com.rudi.quote");
    EXPECT_TRUE(fs::is_directory(*folder));
}

TEST_F(AppDataDirTest, AnExistingFolderIsNoFailureAndIsCreatedAgainWhenRemoved) {
    ScopedEnv xdg("XDG_DATA_HOME", root_.c_str());
    ASSERT_TRUE(app_data_dir(app_).has_value());
    ASSERT_TRUE(app_data_dir(app_).has_value());
    // Removing the created folder shows the result is not remembered between calls: the next call
    // creates the folder again.
    fs::remove_all(root_ / "com.rudi.quote");
    const auto folder = app_data_dir(app_);
    ASSERT_TRUE(folder.has_value()) << folder.error();
    EXPECT_TRUE(fs::is_directory(*folder));
}

TEST_F(AppDataDirTest, FallsBackToTheHomeFolderWhenXdgDataHomeIsNotAbsolute) {
    // A relative XDG_DATA_HOME is ignored, and the folder goes under HOME/.local/share instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    ScopedEnv home("HOME", root_.c_str());
    const auto folder = app_data_dir(app_);
    ASSERT_TRUE(folder.has_value()) << folder.error();
    EXPECT_EQ(*folder, root_ / ".local" / "share" / "com.rudi.quote");
    EXPECT_TRUE(fs::is_directory(*folder));
}

TEST_F(AppDataDirTest, NoKnownDataFolderIsUnknownPath) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const auto folder = app_data_dir(app_);
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error(), "unknown path");
}

TEST_F(AppDataDirTest, AFolderThatCannotBeCreatedGivesTheOsMessageAndCode) {
    struct Case {
        std::string base;
        std::string message;
    };
    {
        // A regular file whose path serves as a parent that is not a folder.
        std::FILE* file = std::fopen((root_ / "plain-file").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    const Case cases[] = {
        {"/dev/null/x", "Not a directory (os error 20)"},
        {(root_ / "plain-file").string(), "Not a directory (os error 20)"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.base.c_str());
        const auto folder = app_data_dir(app_);
        ASSERT_FALSE(folder.has_value()) << c.base;
        EXPECT_EQ(folder.error(), c.message) << c.base;
    }
}

TEST_F(AppDataDirTest, AReadOnlyParentGivesPermissionDenied) {
    // Skipped for the superuser, whose writes would succeed and so give no fault.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write into read-only folders";
    const fs::path base = root_ / "read-only";
    fs::create_directories(base);
    fs::permissions(base, fs::perms::owner_read | fs::perms::owner_exec);
    ScopedEnv xdg("XDG_DATA_HOME", base.c_str());
    const auto folder = app_data_dir(app_);
    // Rights are restored before the assertions, because a failing ASSERT returns early and would
    // skip this step.
    fs::permissions(base, fs::perms::owner_all);
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error(), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace rudi
