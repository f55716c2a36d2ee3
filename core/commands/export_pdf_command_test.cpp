/*
 * Tests the export_quote_pdf command through dispatch_command against a store in a private
 * temporary data folder, with the save dialog replaced by a stub that returns a fixed path and
 * records each request. SetUp stores one quote. Each test then sets the dialog's answer, calls the
 * command with JSON arguments and checks the single Answer and the file on disk. The cases cover
 * the BOQ layout and its suggested name, the indicative fallback for any other type, replacing a
 * larger file, argument and lookup failures that stop before the dialog, cancelling, and a failed
 * rename that leaves the target as it was.
 */
#include "core/commands/export_pdf_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/dispatch.h"
#include "core/json/parse.h"
#include "core/records/quote_json.h"
#include "core/store/store.h"
#include "platform/folders.h"
#include "platform/save_dialog.h"

namespace rudi {
namespace {

namespace fs = std::filesystem;

// Answers the save dialog with a fixed path (nullopt: cancelled) and counts the questions.
class AnsweringDialog : public platform::SaveDialog {
  public:
    // Records the request before answering, so tests can check the suggested name, filter and
    // extension even when the answer is a cancel.
    std::optional<fs::path> ask(const platform::SaveDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<fs::path> answer;
    std::vector<platform::SaveDialogRequest> requests;
};

// Binary mode keeps the PDF bytes exact. A file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Escapes only '"' and '\\', to build the JSON string expected for a test path.
std::string json_string(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A private data folder (XDG_DATA_HOME) holding one stored quote.
class ExportPdfCommandTest : public ::testing::Test {
  protected:
    // mkdtemp fills in the XXXXXX in place, hence pattern.data(). setenv with overwrite 1 points
    // the user data folder here, so the store's database is created inside the test folder.
    void SetUp() override {
        std::string pattern = (platform::temporary_folder() / "rudi-export-pdf-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        ASSERT_TRUE(store::init_database(app_));
        Quote quote;
        quote.id = "q-1";
        // The slash, the parentheses and the UTF-8 ü are dropped from the dialog's suggested name
        // ("VillaPhase 2 Bro"). The PDF text keeps the slash, escapes the parentheses and shows
        // the ü as '?'.
        quote.title = "Villa/Phase 2 (B\xC3\xBCro)";
        quote.code = "A-17";
        quote.currency = "AED";
        quote.createdAt = "2026-01-01T10:00:00.000Z";
        quote.updatedAt = "2026-01-01T10:00:00.000Z";
        // A single item, 2 × 5, so the indicative total reads AED 10.00.
        quote.sections.push_back({"s-1", "Kitchen", {{"i-1", "TAP", "Tap", "Grohe", "", 2, 5}}});
        ASSERT_TRUE(store::upsert_quote(app_, quote));
        // app_ keeps a pointer to dialog_; both are fixture members, so the pointer stays valid
        // for the whole test.
        app_.save_dialog = &dialog_;
    }
    // Unset before removing the folder, so no later code looks up a deleted data folder.
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder_);
    }

    // If parsing fails, the command is still dispatched with an empty value, so each case yields
    // an Answer. Exactly one reply is expected; if none comes, a failed Answer with "no answer" is
    // returned.
    Answer call(std::string_view args_json) {
        Result<json::Value> args = json::parse(args_json);
        EXPECT_TRUE(args) << args_json;
        std::vector<Answer> answers;
        const bool handled = dispatch_command(
            app_, CommandCall{"export_quote_pdf", Payload(args ? std::move(*args) : json::Value()),
                              [&answers](Answer answer) { answers.push_back(std::move(answer)); }});
        EXPECT_TRUE(handled);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Answer{false, {}, "no answer"} : answers.front();
    }

    fs::path folder_;
    AnsweringDialog dialog_;
    // The identifier names the subfolder of the data folder that holds this app's files.
    AppHandle app_{.identifier = "com.rudi.quote"};
};

TEST_F(ExportPdfCommandTest, WritesTheDocumentAndAnswersItsPath) {
    const fs::path target = folder_ / "chosen" / "quote.pdf";
    fs::create_directories(target.parent_path());
    dialog_.answer = target;
    // Lower-case "boq" selects the BOQ advice layout.
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    ASSERT_TRUE(answer.ok) << answer.message;
    EXPECT_EQ(answer.json, json_string(target.string()));
    ASSERT_EQ(dialog_.requests.size(), 1u);
    EXPECT_EQ(dialog_.requests[0].file_name, "A-17 - VillaPhase 2 Bro - BOQ Advice.pdf");
    EXPECT_EQ(dialog_.requests[0].filter_name, "PDF");
    EXPECT_EQ(dialog_.requests[0].extension, "pdf");
    const std::string pdf = read_file(target);
    // A whole document was written: the PDF header at the start and the end-of-file marker at the
    // end.
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    EXPECT_NE(pdf.find("(A-17 - Villa/Phase 2 \\(B?ro\\) - BOQ Advice) Tj"), std::string::npos);
    // 842 × 595 points is A4 landscape for BOQ advice; the indicative test expects portrait, 595 ×
    // 842.
    EXPECT_NE(pdf.find("/MediaBox [0 0 842 595]"), std::string::npos);
    // Only the document itself is left in the folder: the temporary file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), {}), 1);
}

TEST_F(ExportPdfCommandTest, AnyOtherTypeIsTheIndicativeQuote) {
    const fs::path target = folder_ / "indicative.pdf";
    dialog_.answer = target;
    // Upper-case "BOQ" does not select BOQ advice: the match is case-sensitive, and anything else
    // gives the indicative layout.
    ASSERT_TRUE(call(R"({"id":"q-1","documentType":"BOQ"})").ok);
    const std::string pdf = read_file(target);
    EXPECT_NE(pdf.find("(Indicative Spec / Costing) Tj"), std::string::npos);
    EXPECT_NE(pdf.find("(AED 10.00) Tj"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 595 842]"), std::string::npos);
}

TEST_F(ExportPdfCommandTest, ReplacesAnExistingFileWhole) {
    const fs::path target = folder_ / "again.pdf";
    // The old file, 500,000 bytes of 'x', is far larger than the new PDF. Any remnant of it past
    // the new end would show up as a run of 101 x's.
    std::ofstream(target, std::ios::binary) << std::string(500000, 'x');
    dialog_.answer = target;
    ASSERT_TRUE(call(R"({"id":"q-1","documentType":"indicative"})").ok);
    const std::string pdf = read_file(target);
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    EXPECT_EQ(pdf.find('x' + std::string(100, 'x')), std::string::npos);
}

TEST_F(ExportPdfCommandTest, FailuresBeforeTheDialog) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The first four messages come from argument checking. The last one comes from the store when
    // no quote has the id.
    const Case cases[] = {
        {R"({"id":"q-1"})",
         "invalid args `documentType` for command `export_quote_pdf`: command export_quote_pdf "
         "missing required key documentType"},
        {R"({"documentType":"boq"})",
         "invalid args `id` for command `export_quote_pdf`: command export_quote_pdf missing "
         "required key id"},
        {R"({"id":5,"documentType":"boq"})",
         "invalid args `id` for command `export_quote_pdf`: invalid type: integer `5`, expected "
         "a string"},
        {R"({"id":"q-1","documentType":null})",
         "invalid args `documentType` for command `export_quote_pdf`: invalid type: null, "
         "expected a string"},
        {R"({"id":"nope","documentType":"boq"})", "Query returned no rows"},
    };
    // A valid answer is set, so a failure here cannot be blamed on a cancelled dialog.
    dialog_.answer = folder_ / "never.pdf";
    for (const Case& c : cases) {
        const Answer answer = call(c.args);
        EXPECT_FALSE(answer.ok) << c.args;
        EXPECT_EQ(answer.message, c.message) << c.args;
    }
    // Every case failed before the dialog was asked, and nothing was written.
    EXPECT_TRUE(dialog_.requests.empty());
    EXPECT_FALSE(fs::exists(folder_ / "never.pdf"));
}

TEST_F(ExportPdfCommandTest, CancelledDialogWritesNothing) {
    // dialog_.answer is left empty, which the stub returns as a cancel.
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.message, "Export cancelled");
    EXPECT_EQ(dialog_.requests.size(), 1u);
}

TEST_F(ExportPdfCommandTest, FailedWriteKeepsWhatStoodThere) {
    // The chosen name is a folder with content: the rename over it fails, and the folder and
    // its file are left as they were, without a temporary file beside them.
    const fs::path target = folder_ / "taken";
    fs::create_directories(target);
    std::ofstream(target / "keep.txt") << "kept";
    dialog_.answer = target;
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    EXPECT_FALSE(answer.ok);
    // The failure message carries the OS error text and code.
    EXPECT_NE(answer.message.find("(os error "), std::string::npos) << answer.message;
    EXPECT_EQ(read_file(target / "keep.txt"), "kept");
    // Any entry whose name contains "taken." would be a leftover temporary file beside the target.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find("taken."), std::string::npos)
            << entry.path();
    }
}

}  // namespace
}  // namespace rudi
