/*
 * Returns the folder named by the app identifier inside the user data folder, creating it and any
 * missing parents. It fails with "unknown path" when there is no base, or with the OS message and
 * error code.
 */
#include "core/app/app_data_dir.h"

#include <system_error>

#include <fmt/format.h>

#include "platform/folders.h"

namespace rudi {

Result<std::filesystem::path> app_data_dir(const AppHandle& app) {
    const auto base = platform::user_data_folder();
    if (!base) return fail("unknown path");
    std::filesystem::path folder = *base / app.identifier;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail(fmt::format("{} (os error {})", error.message(), error.value()));
    return folder;
}

}  // namespace rudi
