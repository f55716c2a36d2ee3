#pragma once

#include <filesystem>

#include "base/result.h"
#include "core/data_folder/app_handle.h"

namespace rudi {

// The application data folder, resolved and created anew at every call:
// "unknown path" when no data folder is known, "<os message> (os error <code>)" when it
// cannot be created.
Result<std::filesystem::path> app_data_dir(const AppHandle& app);

}  // namespace rudi
