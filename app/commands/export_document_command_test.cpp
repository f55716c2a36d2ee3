/*
 * Drives both export commands through dispatch_command against a real store in a temporary data
 * folder. The save dialog answers a set path and records every request. Each test runs once per
 * document kind; the parameter gives the command name, extension, dialog filter and the bytes the
 * written file must start with. Tests check the answer text, the dialog request, the written
 * bytes, the remembered folder in state.json, and what is left on disk after success, cancel and
 * failure. The PDF suite also reads texts from the uncompressed output to see which layout was
 * chosen.
 */
#include "app/commands/export_document_command.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/dispatch.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "core/store/store.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/save_dialog.h"

namespace rudi {
namespace {

namespace fs = std::filesystem;

// Answers the save dialog with a fixed path (nullopt: cancelled) and keeps the questions.
class AnsweringDialog : public platform::SaveDialog {
  public:
    // Records the request before answering, so tests can prove that argument failures never
    // reached the dialog. An unset answer reads as a cancel.
    std::optional<fs::path> ask(const platform::SaveDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<fs::path> answer;
    std::vector<platform::SaveDialogRequest> requests;
};

// One export command under test, used as the suite's parameter.
struct ExportCommand {
    const char* name;
    const char* extension;
    const char* filter;
    std::string magic;  // how the written document begins
};

std::string json_text(const std::string& text) {
    std::string out;
    json::write_string(text, out);
    return out;
}

// A private data folder (XDG_DATA_HOME) holding one stored quote, and one export command.
class ExportCommandTest : public ::testing::TestWithParam<ExportCommand> {
  protected:
    // mkdtemp fills in the XXXXXX in place, giving each test a fresh folder. Pointing
    // XDG_DATA_HOME there puts the store, state.json and the default exports folder under it, as
    // state_file and the dialog checks expect.
    void SetUp() override {
        std::string pattern = (platform::temporary_folder() / "rudi-export-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        ASSERT_TRUE(store::init_database(app_));
        Quote quote;
        quote.id = "q-1";
        // The slash, parentheses and non-ASCII bytes in the title test both the cleaned suggested
        // file name and the escaped PDF text.
        quote.title = "Villa/Phase 2 (B\xC3\xBCro)";
        quote.code = "A-17";
        quote.currency = "AED";
        quote.createdAt = "2026-01-01T10:00:00.000Z";
        quote.updatedAt = "2026-01-01T10:00:00.000Z";
        quote.sections.push_back({"s-1", "Kitchen", {{"i-1", "TAP", "Tap", "Grohe", "", 2, 5}}});
        ASSERT_TRUE(store::upsert_quote(app_, quote));
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder_);
    }

    // Answers are gathered through the reply callback, and exactly one is expected. If the
    // arguments fail to parse, the call still dispatches with a null payload, so the test reports
    // an error instead of crashing.
    Answer call(std::string_view args_json) {
        Result<json::Value> args = json::parse(args_json);
        EXPECT_TRUE(args) << args_json;
        std::vector<Answer> answers;
        EXPECT_TRUE(dispatch_command(
            app_,
            CommandCall{GetParam().name, Payload(args ? std::move(*args) : json::Value()),
                        [&answers](Answer answer) { answers.push_back(std::move(answer)); }}));
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Answer{false, {}, "no answer"} : answers.front();
    }
    fs::path target(const std::string& stem) const {
        return folder_ / (stem + "." + GetParam().extension);
    }
    fs::path state_file() const { return folder_ / "com.rudi.quote" / "state.json"; }
    std::string state_text() const {
        return platform::read_whole_file(state_file()).value_or("(none)");
    }
    // The exact state.json text once a folder is remembered: an object holding only exportDir,
    // indented by two spaces, with no trailing newline.
    std::string remembered(const fs::path& folder) const {
        return "{\n  \"exportDir\": " + json_text(folder.string()) + "\n}";
    }

    fs::path folder_;
    AnsweringDialog dialog_;
    AppHandle app_{.identifier = "com.rudi.quote", .save_dialog = &dialog_};
};

TEST_P(ExportCommandTest, WritesTheDocumentRemembersTheFolderAndAnswersThePath) {
    const fs::path chosen = folder_ / "chosen" / (std::string("quote.") + GetParam().extension);
    fs::create_directories(chosen.parent_path());
    dialog_.answer = chosen;
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    ASSERT_TRUE(answer.ok) << answer.message;
    // The answer is the chosen path as a JSON string, not the document.
    EXPECT_EQ(answer.json, json_text(chosen.string()));
    ASSERT_EQ(dialog_.requests.size(), 1u);
    // With nothing remembered yet, the dialog opens in the exports folder under the data folder.
    // It suggests code, title and "BOQ Advice", with the title stripped of its slash, parentheses
    // and non-ASCII bytes.
    EXPECT_EQ(dialog_.requests[0].folder, folder_ / "com.rudi.quote" / "exports");
    EXPECT_EQ(dialog_.requests[0].file_name,
              std::string("A-17 - VillaPhase 2 Bro - BOQ Advice.") + GetParam().extension);
    EXPECT_EQ(dialog_.requests[0].filter_name, GetParam().filter);
    EXPECT_EQ(dialog_.requests[0].extension, GetParam().extension);
    EXPECT_TRUE(platform::read_whole_file(chosen).value_or("").starts_with(GetParam().magic));
    // After success, the folder that holds the chosen file is the one remembered.
    EXPECT_EQ(state_text(), remembered(chosen.parent_path()));
    // Only the document itself is left in the folder: the temporary file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(chosen.parent_path()), {}), 1);
}

TEST_P(ExportCommandTest, ReplacesAnExistingFileWhole) {
    const fs::path chosen = target("again");
    // A 500000-byte file of 'x' already stands at the target. The export must start with the magic
    // bytes and be under 200000 bytes, so no tail of the old file survives.
    ASSERT_TRUE(platform::write_file_replacing(chosen, std::string(500000, 'x')));
    dialog_.answer = chosen;
    ASSERT_TRUE(call(R"({"id":"q-1","documentType":"indicative"})").ok);
    const std::string bytes = platform::read_whole_file(chosen).value_or("");
    EXPECT_TRUE(bytes.starts_with(GetParam().magic));
    EXPECT_LT(bytes.size(), 200000u);
}

TEST_P(ExportCommandTest, ArgumentsAndUnknownIdFailBeforeTheDialog) {
    const std::string command = GetParam().name;
    const struct {
        const char* args;
        std::string message;
    } cases[] = {
        {R"({"id":"q-1"})",
         fmt::format("invalid args `documentType` for command `{0}`: command {0} missing "
                     "required key documentType",
                     command)},
        {R"({"documentType":"boq"})",
         fmt::format("invalid args `id` for command `{0}`: command {0} missing required key id",
                     command)},
        {R"({"id":5,"documentType":"boq"})",
         fmt::format("invalid args `id` for command `{}`: invalid type: integer `5`, expected a "
                     "string",
                     command)},
        {R"({"id":"q-1","documentType":null})",
         fmt::format("invalid args `documentType` for command `{}`: invalid type: null, "
                     "expected a string",
                     command)},
        {R"({"id":"nope","documentType":"boq"})", "Query returned no rows"},
    };
    // The dialog is given a path, so any case that reached it would write a file. The checks after
    // the loop show that none did and that no state.json appeared. The unknown id fails with the
    // store's own message.
    dialog_.answer = target("never");
    for (const auto& c : cases) {
        const Answer answer = call(c.args);
        EXPECT_FALSE(answer.ok) << c.args;
        EXPECT_EQ(answer.message, c.message) << c.args;
    }
    EXPECT_TRUE(dialog_.requests.empty());
    EXPECT_FALSE(fs::exists(target("never")));
    EXPECT_FALSE(fs::exists(state_file()));
}

// The dialog's answer is left unset, so the dialog cancels. It was still asked once, and no folder
// is remembered.
TEST_P(ExportCommandTest, CancellingWritesNothing) {
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.message, "Export cancelled");
    EXPECT_EQ(dialog_.requests.size(), 1u);
    EXPECT_FALSE(fs::exists(state_file()));
}

TEST_P(ExportCommandTest, TheFolderStaysRememberedWhenTheDocumentCannotBeWritten) {
    const fs::path missing = folder_ / "gone";
    dialog_.answer = missing / (std::string("q.") + GetParam().extension);
    const Answer answer = call(R"({"id":"q-1","documentType":"indicative"})");
    EXPECT_FALSE(answer.ok);
    // The folder is remembered before the write. It therefore stays in state.json even though
    // writing into the missing folder failed with the system's no-such-file text.
    EXPECT_EQ(answer.message, "No such file or directory (os error 2)");
    EXPECT_EQ(state_text(), remembered(missing));
}

TEST_P(ExportCommandTest, AFailedWriteKeepsWhatStoodThere) {
    // The chosen name is a folder with content: the rename over it fails, and the folder and
    // its file are left as they were, without a temporary file beside them.
    const fs::path taken = folder_ / "taken";
    fs::create_directories(taken);
    ASSERT_TRUE(platform::write_file_replacing(taken / "keep.txt", "kept"));
    // The chosen path is an existing folder that holds keep.txt.
    dialog_.answer = taken;
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.message.find("(os error "), std::string::npos) << answer.message;
    EXPECT_EQ(platform::read_whole_file(taken / "keep.txt").value_or(""), "kept");
    // Any entry in the data folder whose name contains "taken." fails the test; the folder "taken"
    // itself does not match.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find("taken."), std::string::npos)
            << entry.path();
    }
}

TEST_P(ExportCommandTest, AFileNameThatIsNotUtf8IsAnsweredAsDisplayText) {
    // A Latin-1 byte, then a three-byte character cut after two bytes: one U+FFFD each.
    const fs::path chosen = target("caf\xE9\xE2\x82");
    dialog_.answer = chosen;
    const Answer answer = call(R"({"id":"q-1","documentType":"boq"})");
    ASSERT_TRUE(answer.ok) << answer.message;
    // Each bad sequence becomes the three bytes EF BF BD of U+FFFD in the answer, while the file
    // exists under its raw name.
    EXPECT_EQ(answer.json,
              json_text(folder_.string() + "/caf\xEF\xBF\xBD\xEF\xBF\xBD." + GetParam().extension));
    EXPECT_TRUE(fs::exists(chosen));
}

// The bytes each kind of document must start with; the workbook's bytes are given with an explicit
// length of four.
const ExportCommand kXlsx{"export_quote_xlsx", "xlsx", "Excel Workbook",
                          std::string("PK\x03\x04", 4)};
const ExportCommand kPdf{"export_quote_pdf", "pdf", "PDF", "%PDF-1.4\n"};

// Test names end in the extension, so each case reports as .../xlsx or .../pdf.
INSTANTIATE_TEST_SUITE_P(BothDocuments, ExportCommandTest, ::testing::Values(kXlsx, kPdf),
                         [](const ::testing::TestParamInfo<ExportCommand>& info) {
                             return std::string(info.param.extension);
                         });

// The PDF is not compressed, so its texts show which layout the document type chose.
using ExportPdfTest = ExportCommandTest;

// Only the exact lowercase "boq" gives the BOQ advice title and a page 842 wide by 595 tall. "BOQ"
// and "indicative" both give the indicative layout on a page 595 wide by 842 tall.
TEST_P(ExportPdfTest, ExactlyBoqChoosesTheBoqAdvice) {
    const struct {
        const char* type;
        const char* text;
        const char* media_box;
    } cases[] = {
        {"boq", "(A-17 - Villa/Phase 2 \\(B\\374ro\\) - BOQ Advice) Tj", "/MediaBox [0 0 842 595]"},
        {"BOQ", "(Indicative Spec / Costing) Tj", "/MediaBox [0 0 595 842]"},
        {"indicative", "(AED 10.00) Tj", "/MediaBox [0 0 595 842]"},
    };
    for (const auto& c : cases) {
        dialog_.answer = target(c.type);
        // Each type writes to its own file named after the type, so no case reads another case's
        // output.
        ASSERT_TRUE(call(fmt::format(R"({{"id":"q-1","documentType":"{}"}})", c.type)).ok);
        const std::string pdf = platform::read_whole_file(target(c.type)).value_or("");
        EXPECT_NE(pdf.find(c.text), std::string::npos) << c.type;
        EXPECT_NE(pdf.find(c.media_box), std::string::npos) << c.type;
    }
}

INSTANTIATE_TEST_SUITE_P(PdfOnly, ExportPdfTest, ::testing::Values(kPdf),
                         [](const ::testing::TestParamInfo<ExportCommand>&) {
                             return std::string("pdf");
                         });

}  // namespace
}  // namespace rudi
