/*
 * Builds a file name for an exported quote from its code and title. It then asks the save dialog
 * for a destination, opening in the folder remembered in the app state or else in "exports" under
 * the data folder. Only after a file is chosen does it write that file's folder back to the state
 * file, so a cancelled export leaves the state file as it was.
 */
#include "export/export_destination.h"

#include <system_error>

#include "core/data_folder/app_data_dir.h"
#include "export/app_state.h"
#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/save_dialog.h"

namespace rudi {
namespace {

bool kept_in_export_name(char c) {
    // Anything else is dropped, including tabs, newlines, path separators and every byte of a
    // multi-byte UTF-8 character.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

std::string_view trim_blanks(std::string_view text) {
    // Trims only spaces; an empty or all-space text gives an empty view.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string filter_name_for(std::string_view extension) {
    if (extension == "xlsx") return "Excel Workbook";
    if (extension == "pdf") return "PDF";
    return {};
}

}  // namespace

// Every byte of a non-ASCII character is outside the kept ASCII set, so dropping bytes drops
// whole characters.
std::string sanitize_export_name(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (kept_in_export_name(c)) out.push_back(c);
    }
    return out;
}

std::string default_export_file_name(const Quote& quote, std::string_view extension,
                                     DocumentType document_type) {
    // Sanitizing comes before trimming, so spaces left at the ends by dropped characters are
    // trimmed too: "  (Q1)" and "Tü  " give "Q1 - T". With an empty code and title only the
    // joining " - " survives, and it trims to "-".
    std::string name(trim_blanks(sanitize_export_name(quote.code + " - " + quote.title)));
    if (document_type == DocumentType::BoqAdvice) name += " - BOQ Advice";
    name += ".";
    name += extension;
    return name;
}

Result<std::filesystem::path> choose_export_path(const AppHandle& app, const Quote& quote,
                                                 std::string_view extension,
                                                 DocumentType document_type) {
    auto state = load_app_state(app);
    if (!state) return fail(state.error());
    std::optional<std::filesystem::path> remembered = state->exportDir;
    // A remembered path that is gone falls back to the exports folder. One that still exists as a
    // plain file is kept, and create_directories then fails below.
    if (remembered && !platform::path_exists(*remembered)) remembered.reset();

    auto data_folder = app_data_dir(app);
    if (!data_folder) return fail(data_folder.error());
    const std::filesystem::path folder = remembered ? *remembered : *data_folder / "exports";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail(platform::os_error_text(error));

    std::optional<std::filesystem::path> chosen;
    if (app.save_dialog != nullptr) {
        // Other extensions get no filter name, and the request then carries no extension either.
        const std::string filter = filter_name_for(extension);
        chosen = app.save_dialog->ask(platform::SaveDialogRequest{
            .folder = folder,
            .file_name = default_export_file_name(quote, extension, document_type),
            .filter_name = filter,
            .extension = filter.empty() ? std::string() : std::string(extension),
        });
    }
    if (!chosen) return fail("Export cancelled");

    // Read again so that a settings file broken meanwhile fails the export, as before the dialog.
    if (auto reloaded = load_app_state(app); !reloaded) return fail(reloaded.error());
    auto state_file = state_file_path(app);
    if (!state_file) return fail(state_file.error());
    // The remembered folder is the chosen file's parent, so "/quote.xlsx" stores "/". If its state
    // text cannot be made, nothing is written and the choice is given up.
    auto text = app_state_text(chosen->parent_path());
    if (!text) return fail(text.error());
    if (auto written = platform::write_file_replacing(*state_file, *text); !written) {
        return fail(written.error());
    }
    return *chosen;
}

}  // namespace rudi
