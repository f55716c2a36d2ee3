#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace rudi::platform {

// The whole content of a file. Faults are the operating system's message followed by
// " (os error <code>)".
Result<std::string> read_whole_file(const std::filesystem::path& path);

// True when the file system has an entry of any kind at `path` (links followed).
bool path_exists(const std::filesystem::path& path);

// Writes `bytes` as the whole content of `target`, creating or replacing it. The bytes go to a
// new file beside the target first, which is then renamed over it, so a failure or a crash
// part way never leaves a half-written target behind. That file has no name until it is whole
// (where the file system allows), and the write first removes what interrupted writes of the
// same target left beside it. Faults are the operating system's message followed by
// " (os error <code>)".
Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes);

// Creates the folder (and its parents) unless it is there, and makes it ours alone: it must be
// a folder, not a link, owned by this process's user ("Permission denied (os error 13)"
// otherwise), and loses the write permission of group and others when it has it.
Status make_private_folder(const std::filesystem::path& folder);

// Creates or replaces the file in one write and gives its owner the execute bit. A link
// standing at the path is not followed. Faults as above.
Status write_executable_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace rudi::platform
