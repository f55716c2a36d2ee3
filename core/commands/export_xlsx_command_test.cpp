/*
 * Tests the export_quote_xlsx command through dispatch_command, with a private data folder, one
 * quote deserialized from JSON and a stub save dialog. Besides the workbook and the answer, the
 * tests check state.json, where the command records the folder of the chosen path as exportDir.
 * They show that the folder is recorded once a path is chosen, even when the write then fails, and
 * not when the dialog is cancelled. One test shows that a file name whose bytes are not UTF-8 is
 * written as given but answered with U+FFFD.
 */
#include "core/commands/export_xlsx_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/dispatch.h"
#include "core/json/parse.h"
#include "core/json/writer.h"
#include "core/records/quote_json.h"
#include "core/store/store.h"
#include "export/whole_file.h"
#include "platform/folders.h"
#include "platform/save_dialog.h"

namespace rudi {
namespace {

namespace fs = std::filesystem;

// Answers the save dialog with a fixed path (nullopt: cancelled) and counts the questions.
class AnsweringDialog : public platform::SaveDialog {
  public:
    std::optional<fs::path> ask(const platform::SaveDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<fs::path> answer;
    std::vector<platform::SaveDialogRequest> requests;
};

// A single item, 2 × 3.5. The JSON must match what deserialize_quote accepts, or SetUp fails.
constexpr std::string_view stored_quote =
    R"({"id":"q-1","title":"Villa","code":"VQ-1","currency":"AED","createdAt":"2026-01-01T10:00:00.000Z","updatedAt":"2026-01-01T10:00:00.000Z","sections":[{"id":"s","title":"Hall","items":[{"id":"i","code":"C","item":"Lamp","supplier":"S","url":"u","quantity":2.0,"price":3.5}]}]})";

// A private data folder (XDG_DATA_HOME) holding one stored quote.
class ExportXlsxCommandTest : public ::testing::Test {
  protected:
    // Unlike the PDF test, the dialog pointer is set in app_'s initializer, so SetUp does not
    // assign it.
    void SetUp() override {
        std::string pattern = (platform::temporary_folder() / "rudi-export-xlsx-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        ASSERT_TRUE(store::init_database(app_));
        Result<Quote> quote = deserialize_quote(stored_quote);
        ASSERT_TRUE(quote) << quote.error();
        ASSERT_TRUE(store::upsert_quote(app_, *quote));
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder_);
    }

    Answer call(std::string_view args_json) {
        std::vector<Answer> answers;
        Result<json::Value> args = json::parse(args_json);
        EXPECT_TRUE(args) << args.error();
        EXPECT_TRUE(dispatch_command(app_, CommandCall{"export_quote_xlsx", Payload(*args),
                                                       [&](Answer a) { answers.push_back(a); }}));
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Answer{false, {}, "no answer"} : answers.front();
    }
    // The per-app folder under the data folder, where the command keeps its remembered export
    // folder.
    fs::path state_file() const { return folder_ / "com.rudi.quote" / "state.json"; }

    fs::path folder_;
    AnsweringDialog dialog_;
    AppHandle app_{.identifier = "com.rudi.quote", .save_dialog = &dialog_};
};

// Uses the project's own JSON string writer, so expected values are escaped exactly as the
// command's answer is.
std::string json_text(const std::string& text) {
    std::string out;
    json::write_string(text, out);
    return out;
}

TEST_F(ExportXlsxCommandTest, WritesTheWorkbookAndAnswersItsPath) {
    // The chosen name differs from the suggested one: the answer reports the chosen path, and the
    // request carries the suggestion.
    const fs::path target = folder_ / "VQ-1 - Villa.xlsx";
    dialog_.answer = target;
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    ASSERT_TRUE(answer.ok) << answer.message;
    EXPECT_EQ(answer.json, json_text(target.string()));
    ASSERT_EQ(dialog_.requests.size(), 1u);
    EXPECT_EQ(dialog_.requests[0].file_name, "VQ-1 - Villa - BOQ Advice.xlsx");
    EXPECT_EQ(dialog_.requests[0].filter_name, "Excel Workbook");
    const std::string bytes = read_whole_file(target).value_or("");
    // An XLSX file is a ZIP archive, and these four bytes open a ZIP local file header.
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    // exportDir is the parent folder of the chosen file, written with two-space indentation and no
    // trailing newline.
    EXPECT_EQ(read_whole_file(state_file()).value_or(""),
              "{\n  \"exportDir\": " + json_text(folder_.string()) + "\n}");
}

TEST_F(ExportXlsxCommandTest, ReplacesAnExistingFileCompletely) {
    const fs::path target = folder_ / "book.xlsx";
    // 1 MiB of 'x'. The new workbook must be under 10,000 bytes and contain no run of 11 x's, so
    // nothing of the old content survives.
    ASSERT_TRUE(write_file_replacing(target, std::string(1 << 20, 'x')));
    dialog_.answer = target;
    ASSERT_TRUE(call(R"({"id":"q-1","documentType":"indicative"})").ok);
    const std::string bytes = read_whole_file(target).value_or("");
    EXPECT_LT(bytes.size(), 10000u);
    EXPECT_EQ(bytes.find('x' + std::string(10, 'x')), std::string::npos);
}

// All four cases fail before the dialog: an unknown id, a missing key and a wrong type.
TEST_F(ExportXlsxCommandTest, FailsBeforeTheDialogForAnUnknownIdOrMissingArguments) {
    dialog_.answer = folder_ / "x.xlsx";
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {R"({"id":"nope","documentType":"boq"})", "Query returned no rows"},
        {R"({"id":"q-1"})",
         "invalid args `documentType` for command `export_quote_xlsx`: command export_quote_xlsx "
         "missing required key documentType"},
        {R"({"documentType":"boq"})",
         "invalid args `id` for command `export_quote_xlsx`: command export_quote_xlsx missing "
         "required key id"},
        {R"({"id":7,"documentType":"boq"})",
         "invalid args `id` for command `export_quote_xlsx`: invalid type: integer `7`, expected "
         "a string"},
    };
    for (const auto& c : cases) {
        const Answer answer = call(c.args);
        EXPECT_FALSE(answer.ok) << c.args;
        EXPECT_EQ(answer.message, c.message);
    }
    EXPECT_TRUE(dialog_.requests.empty());
    EXPECT_FALSE(fs::exists(folder_ / "x.xlsx"));
}

// No answer is set, so the dialog cancels. state.json is not created, because no folder is
// remembered without a chosen path.
TEST_F(ExportXlsxCommandTest, CancellingWritesNothing) {
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.message, "Export cancelled");
    EXPECT_FALSE(fs::exists(state_file()));
    EXPECT_EQ(dialog_.requests.size(), 1u);
}

// The folder "gone" is never created, so the write fails with errno 2. exportDir still names that
// folder, because it was recorded before the write.
TEST_F(ExportXlsxCommandTest, TheFolderStaysRememberedWhenTheWorkbookCannotBeWritten) {
    const fs::path missing = folder_ / "gone";
    dialog_.answer = missing / "q.xlsx";
    const Answer answer = call(R"({"id":"q-1","documentType":"indicative"})");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.message, "No such file or directory (os error 2)");
    EXPECT_EQ(read_whole_file(state_file()).value_or(""),
              "{\n  \"exportDir\": " + json_text(missing.string()) + "\n}");
}

// A lone 0xE9 byte is not valid UTF-8. The file is created under the raw byte name, while the
// answer shows that byte as U+FFFD (EF BF BD).
TEST_F(ExportXlsxCommandTest, AFileNameThatIsNotUtf8IsAnsweredAsDisplayText) {
    dialog_.answer = folder_ / "caf\xE9.xlsx";
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    ASSERT_TRUE(answer.ok) << answer.message;
    EXPECT_EQ(answer.json, json_text(folder_.string() + "/caf\xEF\xBF\xBD.xlsx"));
    EXPECT_TRUE(fs::exists(folder_ / "caf\xE9.xlsx"));
}

}  // namespace
}  // namespace rudi
