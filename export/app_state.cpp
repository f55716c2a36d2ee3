#include "export/app_state.h"

#include "base/json/faults.h"
#include "base/json/reader.h"
#include "base/json/writer.h"
#include "base/utf8.h"
#include "core/data_folder/app_data_dir.h"
#include "platform/files.h"

namespace rudi {
namespace {

constexpr std::string_view kExportDir = "exportDir";

Result<std::optional<std::filesystem::path>> read_export_dir(json::Reader& reader) {
    auto text = reader.read_optional_string();
    if (!text) return fail(text.error());
    if (!*text) return std::optional<std::filesystem::path>();
    return std::optional<std::filesystem::path>(std::filesystem::path(std::move(**text)));
}

Result<AppState> read_object_form(json::Reader& reader) {
    if (auto begun = reader.begin_object(); !begun) return fail(begun.error());
    AppState state;
    bool seen = false;
    for (;;) {
        auto key = reader.next_key();
        if (!key) return fail(key.error());
        if (!*key) break;
        if (**key != kExportDir) {
            if (auto skipped = reader.skip_value(); !skipped) return fail(skipped.error());
            continue;
        }
        if (seen) return fail(reader.fault(json::duplicate_field(kExportDir)));
        seen = true;
        auto folder = read_export_dir(reader);
        if (!folder) return fail(folder.error());
        state.exportDir = std::move(*folder);
    }
    return state;
}

Result<AppState> read_array_form(json::Reader& reader) {
    if (auto begun = reader.begin_array(); !begun) return fail(begun.error());
    auto more = reader.next_element();
    if (!more) return fail(more.error());
    if (!*more)
        return fail(reader.fault(json::invalid_length(0, "struct AppState with 1 element")));
    auto folder = read_export_dir(reader);
    if (!folder) return fail(folder.error());
    if (auto ended = reader.end_array(); !ended) return fail(ended.error());
    return AppState{std::move(*folder)};
}

}  // namespace

Result<AppState> parse_app_state(std::string_view text) {
    json::Reader reader(text);
    auto kind = reader.peek();
    if (!kind) return fail(kind.error());
    if (*kind != json::Kind::object && *kind != json::Kind::array) {
        return fail(reader.invalid_type("struct AppState"));
    }
    auto state = *kind == json::Kind::object ? read_object_form(reader) : read_array_form(reader);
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
