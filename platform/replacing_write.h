#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace rudi::platform {

// The way write_file_replacing (files.h) stages the new content where the file system cannot
// make unnamed files: a named, locked file beside the target, renamed over it when whole.
// Callers use write_file_replacing, which also removes what interrupted writes left; this entry
// of its own lets the tests take that way on any file system.
Status write_replacing_through_named_file(const std::filesystem::path& target,
                                          std::string_view bytes);

}  // namespace rudi::platform
