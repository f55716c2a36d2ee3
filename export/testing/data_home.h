/*
 * Gives each test its own temporary folder as XDG_DATA_HOME and deletes it after the test.
 * data_folder names the app's folder inside it by the identifier that SetUp sets.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data_folder/app_handle.h"
#include "platform/folders.h"

namespace rudi::test {

// A private XDG_DATA_HOME for one test, removed afterwards.
class TempDataHome : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (platform::temporary_folder() / "rudi-export-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern holds the created folder's name once it
        // succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        app_.identifier = "com.rudi.quote";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path data_folder() const { return root_ / "com.rudi.quote"; }
    std::filesystem::path state_file() const { return data_folder() / "state.json"; }

    std::filesystem::path root_;
    AppHandle app_;
};

}  // namespace rudi::test
