#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace rudi::embed {

// One file of the front end's build with its key (its path below the build folder, with a
// leading "/").
struct DistFile {
    std::string key;
    std::filesystem::path path;
};

// The five files the window serves, in table order: the start page, the application bundle,
// the style sheet, the page API module, the logo. Fails unless the folder holds exactly these.
struct DistFiles {
    DistFile start_page, bundle, style_sheet, page_api_module, logo;
};

Result<DistFiles> find_dist_files(const std::filesystem::path& dist);

}  // namespace rudi::embed
