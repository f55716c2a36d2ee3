/*
 * Returns the app identifier's folder inside the user data folder, creating it if missing;
 * failures give "unknown path" or the OS error text.
 */
#include "core/data_folder/app_data_dir.h"

#include <system_error>

#include "platform/folders.h"
#include "platform/os_error.h"

namespace rudi {

Result<std::filesystem::path> app_data_dir(const AppHandle& app) {
    const auto base = platform::user_data_folder();
    if (!base) return fail("unknown path");
    std::filesystem::path folder = *base / app.identifier;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail(platform::os_error_text(error));
    return folder;
}

}  // namespace rudi
