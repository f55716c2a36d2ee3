#pragma once

#include <string>

#include "base/result.h"
#include "tools/embed-assets/dist_files.h"

namespace rudi::embed {

// The C++ source of the compiled-in asset set: each file compressed with Brotli, with its
// served size, in table order, and the two script digests ("sha256-" + Base64 of the SHA-256
// of the served bytes), the page API module first and the bundle second. The source defines
// `rudi::ui::embedded_assets()`.
Result<std::string> asset_source(const DistFiles& files);

}  // namespace rudi::embed
