/*
 * Finds the user's data folder, the running executable's folder and the temporary folder from
 * environment variables and /proc/self/exe.
 */
#include "platform/folders.h"

#include <system_error>

#include "platform/environment.h"

namespace rudi::platform {
namespace {

// An unset, empty or relative value counts as unknown, so no folder ever depends on the working
// folder.
std::optional<std::filesystem::path> absolute_env(const char* name) {
    const auto value = environment_variable(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> user_data_folder() {
    if (auto xdg = absolute_env("XDG_DATA_HOME")) return xdg;
    if (auto home = absolute_env("HOME")) return *home / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> executable_folder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path();
}

std::filesystem::path temporary_folder() {
    if (auto tmp = absolute_env("TMPDIR")) return *tmp;
    return "/tmp";
}

}  // namespace rudi::platform
