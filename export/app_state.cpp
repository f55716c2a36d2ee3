#include "export/app_state.h"

#include "base/json/read_fields.h"
#include "base/json/reader.h"
#include "base/json/writer.h"
#include "base/utf8.h"
#include "core/data_folder/app_data_dir.h"
#include "platform/files.h"

namespace rudi {

Result<AppState> parse_app_state(std::string_view text) {
    json::Reader reader(text);
    auto state = json::read_fields<AppState>(reader);
    if (!state) return state;
    if (auto finished = reader.finish(); !finished) return fail(finished.error());
    return state;
}

Result<std::string> app_state_text(const std::filesystem::path& export_dir) {
    if (!is_valid_utf8(export_dir.native())) return fail("path contains invalid UTF-8 characters");
    std::string text = "{\n  \"exportDir\": ";
    json::write_string(export_dir.native(), text);
    text += "\n}";
    return text;
}

Result<std::filesystem::path> state_file_path(const AppHandle& app) {
    auto folder = app_data_dir(app);
    if (!folder) return fail(folder.error());
    return *folder / "state.json";
}

Result<AppState> load_app_state(const AppHandle& app) {
    auto path = state_file_path(app);
    if (!path) return fail(path.error());
    if (!platform::path_exists(*path)) return AppState{};
    // The file only spares the user a walk to the last folder: one that cannot be read or is
    // not a settings text means no folder, and the next export's rewrite replaces it.
    auto text = platform::read_whole_file(*path);
    if (!text || !is_valid_utf8(*text)) return AppState{};
    return parse_app_state(*text).value_or(AppState{});
}

}  // namespace rudi
