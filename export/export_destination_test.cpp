/*
 * Checks the name filter, the proposed file name and the whole path choice against a temporary
 * data home, with a scripted dialog in place of a real one. The path tests write or spoil the
 * state file and then answer or cancel the dialog. They then inspect both the requests the dialog
 * received and the exact state text left on disk, which is the pretty-printed one-key object shown
 * in the expectations.
 */
#include "export/export_destination.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/testing/data_home.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/save_dialog.h"

namespace rudi {
namespace {

// Answers with a fixed path (or cancels) and remembers what it was asked.
class AnsweringDialog : public platform::SaveDialog {
  public:
    // The path to give back; when left empty it makes the dialog cancel.
    std::optional<std::filesystem::path> answer;
    // Runs inside ask while the caller waits on the dialog, so a test can change files at that
    // moment.
    std::function<void()> while_open;
    std::vector<platform::SaveDialogRequest> requests;

    std::optional<std::filesystem::path> ask(const platform::SaveDialogRequest& request) override {
        requests.push_back(request);
        if (while_open) while_open();
        return answer;
    }
};

Quote quote_named(std::string code, std::string title) {
    Quote quote;
    quote.code = std::move(code);
    quote.title = std::move(title);
    return quote;
}

TEST(SanitizeExportName, KeepsOnlyTheSafeAsciiCharacters) {
    // Bytes of multi-byte characters vanish whole, and a leading space left by them stays because
    // sanitizing never trims.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"A-17 - Villa/Phase 2 (B\xC3\xBCro)", "A-17 - VillaPhase 2 Bro"},
        {"a_b.c-d E9 z", "a_b.c-d E9 z"},
        {"tab\there\nline\rend", "tabherelineend"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC caf\xC3\xA9", " caf"},
        {"<>:\"/\\|?*!@#$%^&'`~,;=+[]{}()", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitize_export_name(c.text), c.kept) << c.text;
}

TEST(DefaultExportFileName, JoinsTrimsAndAddsSuffixAndExtension) {
    // An empty code and title still give "-" from the joining separator, and a code made only of a
    // multi-byte character reduces to that same "-".
    const struct {
        const char* code;
        const char* title;
        const char* extension;
        DocumentType type;
        const char* name;
    } cases[] = {
        {"A-17", "Villa/Phase 2 (B\xC3\xBCro)", "xlsx", DocumentType::IndicativeQuote,
         "A-17 - VillaPhase 2 Bro.xlsx"},
        {"A-17", "Villa/Phase 2 (B\xC3\xBCro)", "pdf", DocumentType::BoqAdvice,
         "A-17 - VillaPhase 2 Bro - BOQ Advice.pdf"},
        {"A-17", "Villa", "xlsx", DocumentType::IndicativeQuote, "A-17 - Villa.xlsx"},
        {"", "", "xlsx", DocumentType::IndicativeQuote, "-.xlsx"},
        {"", "", "pdf", DocumentType::BoqAdvice, "- - BOQ Advice.pdf"},
        {"  (Q1)", "T\xC3\xBC  ", "xlsx", DocumentType::IndicativeQuote, "Q1 - T.xlsx"},
        {"\xC3\xA9", "", "xlsx", DocumentType::IndicativeQuote, "-.xlsx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(default_export_file_name(quote_named(c.code, c.title), c.extension, c.type),
                  c.name);
    }
}

class ChooseExportPath : public test::TempDataHome {
  protected:
    // The dialog is wired into the app handle here, so each test's choose call reaches dialog_
    // unless the test clears the pointer.
    void SetUp() override {
        test::TempDataHome::SetUp();
        app_.save_dialog = &dialog_;
    }
    std::filesystem::path exports() const { return data_folder() / "exports"; }
    Result<std::filesystem::path> choose(std::string_view extension = "xlsx",
                                         DocumentType type = DocumentType::IndicativeQuote) {
        return choose_export_path(app_, quote_named("A-17", "Villa"), extension, type);
    }
    void write_state(const std::string& text) {
        std::filesystem::create_directories(data_folder());
        ASSERT_TRUE(platform::write_file_replacing(state_file(), text));
    }
    std::string state_text() const {
        // "(none)" stands for a missing or unreadable state file, so text comparisons fail with a
        // readable value.
        return platform::read_whole_file(state_file()).value_or("(none)");
    }

    AnsweringDialog dialog_;
};

TEST_F(ChooseExportPath, FirstExportOpensInExportsAndRemembersTheChosenFolder) {
    const auto chosen_folder = root_ / "Documents";
    std::filesystem::create_directories(chosen_folder);
    dialog_.answer = chosen_folder / "A-17 - Villa.xlsx";

    auto path = choose();
    ASSERT_TRUE(path.has_value()) << path.error();
    EXPECT_EQ(*path, chosen_folder / "A-17 - Villa.xlsx");
    ASSERT_EQ(dialog_.requests.size(), 1u);
    const auto& request = dialog_.requests[0];
    EXPECT_EQ(request.folder, exports());
    EXPECT_EQ(request.file_name, "A-17 - Villa.xlsx");
    EXPECT_EQ(request.filter_name, "Excel Workbook");
    EXPECT_EQ(request.extension, "xlsx");
    EXPECT_TRUE(std::filesystem::is_directory(exports()));
    // The first choice stores only the chosen folder, not the exports folder the dialog opened in.
    EXPECT_EQ(state_text(), "{\n  \"exportDir\": \"" + chosen_folder.string() + "\"\n}");
}

TEST_F(ChooseExportPath, NextExportOpensInTheRememberedFolder) {
    // Quote characters in the folder name have to survive writing and reading the state file for
    // the second request to open there.
    const auto remembered = root_ / "Quotes \"2026\"";
    std::filesystem::create_directories(remembered);
    dialog_.answer = remembered / "a.pdf";
    ASSERT_TRUE(choose("pdf", DocumentType::BoqAdvice));
    dialog_.answer = remembered / "b.pdf";
    ASSERT_TRUE(choose("pdf", DocumentType::BoqAdvice));
    ASSERT_EQ(dialog_.requests.size(), 2u);
    EXPECT_EQ(dialog_.requests[1].folder, remembered);
    EXPECT_EQ(dialog_.requests[1].file_name, "A-17 - Villa - BOQ Advice.pdf");
    EXPECT_EQ(dialog_.requests[1].filter_name, "PDF");
    EXPECT_EQ(dialog_.requests[1].extension, "pdf");
}

TEST_F(ChooseExportPath, FallsBackToExportsWhenTheRememberedFolderIsGoneOrEmpty) {
    // A deleted folder, an empty string, null, a missing key and a non-object top level all count
    // as no remembered folder.
    for (const std::string& state :
         {"{\"exportDir\":\"" + (root_ / "deleted").string() + "\"}",
          std::string("{\"exportDir\":\"\"}"), std::string("{\"exportDir\":null}"),
          std::string("{}"), std::string("[null]")}) {
        write_state(state);
        dialog_.requests.clear();
        dialog_.answer = root_ / "x.xlsx";
        ASSERT_TRUE(choose()) << state;
        ASSERT_EQ(dialog_.requests.size(), 1u);
        EXPECT_EQ(dialog_.requests[0].folder, exports()) << state;
    }
}

TEST_F(ChooseExportPath, ARememberedFileFailsWithTheSystemsMessage) {
    const auto file = root_ / "plain-file";
    ASSERT_TRUE(platform::write_file_replacing(file, "x"));
    write_state("{\"exportDir\":\"" + file.string() + "\"}");
    auto path = choose();
    ASSERT_FALSE(path.has_value());
    // The remembered path exists but is a file, so creating the folder fails with the system's own
    // text and the dialog is never shown.
    EXPECT_EQ(path.error(), "Not a directory (os error 20)");
    EXPECT_TRUE(dialog_.requests.empty());
}

TEST_F(ChooseExportPath, AnUnreadableSettingsFileOpensInExportsAndIsRewritten) {
    const auto chosen_folder = root_ / "Documents";
    std::filesystem::create_directories(chosen_folder);
    for (const std::string& state :
         {std::string(""), std::string("\xEF\xBB\xBF{}"), std::string("{\"exportDir\":1}"),
          std::string("\x01\xff\xfe garbage")}) {
        write_state(state);
        dialog_.requests.clear();
        dialog_.answer = chosen_folder / "x.xlsx";
        auto path = choose();
        ASSERT_TRUE(path.has_value()) << path.error();
        ASSERT_EQ(dialog_.requests.size(), 1u);
        EXPECT_EQ(dialog_.requests[0].folder, exports());
        EXPECT_EQ(state_text(), "{\n  \"exportDir\": \"" + chosen_folder.string() + "\"\n}");
    }
}

TEST_F(ChooseExportPath, CancellingLeavesAnUnreadableSettingsFileAsItWas) {
    write_state("{\"exportDir\":");
    dialog_.answer.reset();
    EXPECT_EQ(choose().error(), "Export cancelled");
    // Cancelling happens before any write, so even a truncated file stays byte for byte.
    EXPECT_EQ(state_text(), "{\"exportDir\":");
}

TEST_F(ChooseExportPath, ExtraKeysAreReadAndDroppedByTheRewrite) {
    const auto remembered = root_ / "r";
    std::filesystem::create_directories(remembered);
    write_state("{\"theme\":\"dark\",\"exportDir\":\"" + remembered.string() + "\",\"n\":[1]}");
    dialog_.answer = remembered / "q.xlsx";
    ASSERT_TRUE(choose());
    EXPECT_EQ(dialog_.requests.at(0).folder, remembered);
    // Only exportDir is written back, so the other keys are lost on rewrite.
    EXPECT_EQ(state_text(), "{\n  \"exportDir\": \"" + remembered.string() + "\"\n}");
}

TEST_F(ChooseExportPath, CancellingLeavesTheSettingsFileAsItWas) {
    EXPECT_EQ(choose().error(), "Export cancelled");
    // With no state file at first, cancelling creates none.
    EXPECT_FALSE(std::filesystem::exists(state_file()));

    write_state("{\"exportDir\":null,\"keep\":true}");
    EXPECT_EQ(choose().error(), "Export cancelled");
    EXPECT_EQ(state_text(), "{\"exportDir\":null,\"keep\":true}");
}

TEST_F(ChooseExportPath, NoDialogCountsAsCancelled) {
    app_.save_dialog = nullptr;
    EXPECT_EQ(choose().error(), "Export cancelled");
}

TEST_F(ChooseExportPath, OtherExtensionsGetNoFilter) {
    dialog_.answer = root_ / "x.csv";
    ASSERT_TRUE(choose("csv"));
    EXPECT_EQ(dialog_.requests.at(0).file_name, "A-17 - Villa.csv");
    // With no filter name for csv, the request's extension is left empty as well.
    EXPECT_EQ(dialog_.requests.at(0).filter_name, "");
    EXPECT_EQ(dialog_.requests.at(0).extension, "");
}

TEST_F(ChooseExportPath, AFileInTheRootRemembersTheRoot) {
    dialog_.answer = std::filesystem::path("/quote.xlsx");
    ASSERT_EQ(choose().value(), "/quote.xlsx");
    // The parent of a file at the root is "/", and it is stored as it is.
    EXPECT_EQ(state_text(), "{\n  \"exportDir\": \"/\"\n}");
}

TEST_F(ChooseExportPath, AFolderThatIsNotUtf8IsRefusedAndNotRemembered) {
    dialog_.answer = root_ / "caf\xE9" / "q.xlsx";
    EXPECT_EQ(choose().error(), "path contains invalid UTF-8 characters");
    // The refusal comes while the state text is being made, after the dialog, and it leaves no
    // state file behind.
    EXPECT_FALSE(std::filesystem::exists(state_file()));
}

TEST_F(ChooseExportPath, ASettingsFileSpoiledWhileTheDialogIsOpenIsRewritten) {
    dialog_.answer = root_ / "q.xlsx";
    // The file is broken while the dialog is open; the export still succeeds and the rewrite
    // replaces the broken text.
    dialog_.while_open = [this] { write_state("{\"exportDir\":"); };
    ASSERT_TRUE(choose());
    EXPECT_EQ(state_text(), "{\n  \"exportDir\": \"" + root_.string() + "\"\n}");
}

TEST_F(ChooseExportPath, UnknownDataFolderFailsFirst) {
    ::setenv("XDG_DATA_HOME", "not/absolute", 1);
    const std::string home = platform::environment_variable("HOME").value_or("");
    ::unsetenv("HOME");
    EXPECT_EQ(choose().error(), "unknown path");
    EXPECT_TRUE(dialog_.requests.empty());
    // HOME is put back only when it had a non-empty value.
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace rudi
