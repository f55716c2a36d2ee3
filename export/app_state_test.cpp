/*
 * Tests the settings file end to end. parse_app_state is checked on both accepted forms and on
 * every fault wording, and app_state_text is checked by reading its output back. load_app_state
 * runs against a temporary data home, where unreadable contents count as no folder and a load
 * never rewrites the file.
 */
#include "export/app_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "export/testing/data_home.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace rudi {
namespace {

TEST(ParseAppState, ReadsTheFolderInBothForms) {
    // Keys match by exact case, so "ExportDir" is skipped as unknown. An empty string is kept as
    // an empty path instead of meaning none. The array form takes the folder as its single
    // element, and whitespace around the value is allowed.
    const struct {
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {R"({"exportDir":"/home/ana/Documents"})", "/home/ana/Documents"},
        {"{\n  \"exportDir\": \"/a/b\"\n}", "/a/b"},
        {R"({"exportDir":"C:\\Users\\ana"})", "C:\\Users\\ana"},
        {R"({"exportDir":"/caf\u00e9"})", "/caf\xC3\xA9"},
        {R"({"exportDir":null})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"exportDir":""})", ""},
        {R"({"theme":"dark","exportDir":"/x","more":[1,{"a":null}]})", "/x"},
        {R"({"ExportDir":"/x"})", std::nullopt},
        {R"(["/x"])", "/x"},
        {R"([null])", std::nullopt},
        {" \t\r\n{\"exportDir\":\"/x\"} \t\r\n", "/x"},
    };
    for (const auto& c : cases) {
        auto state = parse_app_state(c.text);
        ASSERT_TRUE(state.has_value()) << c.text << ": " << state.error();
        if (c.folder) {
            ASSERT_TRUE(state->exportDir.has_value()) << c.text;
            EXPECT_EQ(state->exportDir->native(), *c.folder) << c.text;
        } else {
            EXPECT_FALSE(state->exportDir.has_value()) << c.text;
        }
    }
}

TEST(ParseAppState, FaultsAreWordedAsForEveryRecord) {
    // Positions give the column of the last character read, or 0 when nothing was read. A
    // duplicate key is reported once its colon is read, at column 30. A leading byte-order mark is
    // not skipped. A second array element counts as trailing characters, and line numbers advance
    // at each newline.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{\"exportDir\":null}", "expected value at line 1 column 1"},
        {R"({"exportDir":"/a","exportDir":"/b"})",
         "duplicate field `exportDir` at line 1 column 30"},
        {R"({"exportDir":5})", "invalid type: integer `5`, expected a string at line 1 column 14"},
        {R"({"exportDir":true})",
         "invalid type: boolean `true`, expected a string at line 1 column 17"},
        {R"({"exportDir":["/x"]})",
         "invalid type: sequence, expected a string at line 1 column 13"},
        {R"("x")", "invalid type: string \"x\", expected struct AppState at line 1 column 3"},
        {"null", "invalid type: null, expected struct AppState at line 1 column 4"},
        {"1.5", "invalid type: floating point `1.5`, expected struct AppState at line 1 column 3"},
        {"[]", "invalid length 0, expected struct AppState with 1 element at line 1 column 2"},
        {R"(["/x","/y"])", "trailing characters at line 1 column 7"},
        {R"([5])", "invalid type: integer `5`, expected a string at line 1 column 2"},
        {R"({"exportDir":"/x"} x)", "trailing characters at line 1 column 20"},
        {R"({"exportDir":"/x"}{})", "trailing characters at line 1 column 19"},
        {R"({"exportDir":"/x")", "EOF while parsing an object at line 1 column 17"},
        {"{\n  \"exportDir\": 7\n}",
         "invalid type: integer `7`, expected a string at line 2 column 16"},
    };
    for (const auto& c : cases) {
        auto state = parse_app_state(c.text);
        ASSERT_FALSE(state.has_value()) << c.text;
        EXPECT_EQ(state.error(), c.fault) << c.text;
    }
}

TEST(AppStateText, IsTheWrittenFormWithJsonEscapes) {
    const struct {
        std::string folder;
        const char* text;
    } cases[] = {
        {"/home/ana/Documents", "{\n  \"exportDir\": \"/home/ana/Documents\"\n}"},
        {"C:\\Users\\ana\\Documents", "{\n  \"exportDir\": \"C:\\\\Users\\\\ana\\\\Documents\"\n}"},
        {"/a \"b\"/c\nd\te\x01", "{\n  \"exportDir\": \"/a \\\"b\\\"/c\\nd\\te\\u0001\"\n}"},
        {"/B\xC3\xBCro/\xE2\x82\xAC", "{\n  \"exportDir\": \"/B\xC3\xBCro/\xE2\x82\xAC\"\n}"},
        {"/", "{\n  \"exportDir\": \"/\"\n}"},
    };
    for (const auto& c : cases) {
        auto text = app_state_text(c.folder);
        ASSERT_TRUE(text.has_value()) << c.folder;
        EXPECT_EQ(*text, c.text);
        auto back = parse_app_state(*text);
        ASSERT_TRUE(back.has_value() && back->exportDir.has_value()) << c.text;
        EXPECT_EQ(back->exportDir->native(), c.folder);
    }
}

TEST(AppStateText, RefusesAFolderThatIsNotUtf8) {
    // 0xE9 is a three-byte lead with no continuation, so the folder is refused before any text is
    // built.
    EXPECT_EQ(app_state_text("/tmp/caf\xE9").error(), "path contains invalid UTF-8 characters");
}

using LoadAppState = test::TempDataHome;

// Loading with no file gives an empty state but still creates the data folder through
// state_file_path. No state.json is written.
TEST_F(LoadAppState, WithoutAFileHasNoFolderAndCreatesTheDataFolder) {
    auto state = load_app_state(app_);
    ASSERT_TRUE(state.has_value()) << state.error();
    EXPECT_FALSE(state->exportDir.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(data_folder()));
    EXPECT_FALSE(std::filesystem::exists(state_file()));
    EXPECT_EQ(state_file_path(app_).value(), state_file());
}

TEST_F(LoadAppState, ReadsTheFileAndTakesAnUnreadableOneForNoFolder) {
    std::filesystem::create_directories(data_folder());
    // Invalid UTF-8, a byte-order mark, a wrong value type and non-JSON all give no folder instead
    // of an error.
    const struct {
        std::string content;
        std::optional<std::string> folder;
    } cases[] = {
        {"{\n  \"exportDir\": \"/srv/quotes\"\n}", "/srv/quotes"},
        {"", std::nullopt},
        {"{\"exportDir\":\"/caf\xE9\"}", std::nullopt},
        {"not json", std::nullopt},
        {"\xEF\xBB\xBF{\"exportDir\":\"/srv\"}", std::nullopt},
        {"{\"exportDir\":1}", std::nullopt},
        {"\x01\xff garbage", std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_file_replacing(state_file(), c.content));
        auto state = load_app_state(app_);
        ASSERT_TRUE(state.has_value()) << state.error();
        if (c.folder) {
            ASSERT_TRUE(state->exportDir.has_value());
            EXPECT_EQ(state->exportDir->native(), *c.folder);
        } else {
            EXPECT_FALSE(state->exportDir.has_value()) << c.content;
        }
        // The load must leave the file exactly as written. "(gone)" would show that it was
        // deleted.
        EXPECT_EQ(platform::read_whole_file(state_file()).value_or("(gone)"), c.content);
    }
}

TEST_F(LoadAppState, AFolderInPlaceOfTheFileMeansNoFolder) {
    // A directory sits at the file's path, so the path exists but cannot be read as a file, and
    // the load returns no folder.
    std::filesystem::create_directories(state_file());
    auto state = load_app_state(app_);
    ASSERT_TRUE(state.has_value()) << state.error();
    EXPECT_FALSE(state->exportDir.has_value());
}

// With a relative XDG_DATA_HOME and no HOME, the expected result is "unknown path", the one case
// where loading fails.
TEST_F(LoadAppState, UnknownDataFolder) {
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    const std::string home = platform::environment_variable("HOME").value_or("");
    ::unsetenv("HOME");
    EXPECT_EQ(load_app_state(app_).error(), "unknown path");
    EXPECT_EQ(state_file_path(app_).error(), "unknown path");
    // HOME is restored for later tests only when it had a value.
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace rudi
