#pragma once

#include <filesystem>
#include <optional>

namespace rudi::platform {

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share;
// nullopt when neither is known.
std::optional<std::filesystem::path> user_data_folder();

// The folder of the running executable (the resource folder), from /proc/self/exe.
std::optional<std::filesystem::path> executable_folder();

// $TMPDIR when set and absolute, else /tmp.
std::filesystem::path temporary_folder();

}  // namespace rudi::platform
