#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/fields.h"
#include "base/result.h"
#include "core/data_folder/app_handle.h"

namespace rudi {

// The settings file "state.json": the folder of the last file chosen in an export's dialog.
struct AppState {
    std::optional<std::filesystem::path> exportDir;
};

}  // namespace rudi

namespace rudi::json {

template <>
struct RecordFields<AppState> {
    static constexpr auto kFields = json::fields<AppState>(
        "struct AppState", field("exportDir", &AppState::exportDir, {.may_be_absent = true}));
};

}  // namespace rudi::json

namespace rudi {

// Reads the settings text by the rules of every record: object or one-element array form,
// unknown keys skipped, `exportDir` null or absent for none. Faults end with the position.
Result<AppState> parse_app_state(std::string_view text);

// The written form with the folder: "{\n  \"exportDir\": <string>\n}". A folder whose bytes are
// not UTF-8 fails with "path contains invalid UTF-8 characters".
Result<std::string> app_state_text(const std::filesystem::path& export_dir);

// "state.json" in the application data folder, which is created when missing.
Result<std::filesystem::path> state_file_path(const AppHandle& app);

// The settings from the file; no folder when the file does not exist, cannot be read or is
// not a valid settings text. Fails only when the application data folder cannot be had.
Result<AppState> load_app_state(const AppHandle& app);

}  // namespace rudi
