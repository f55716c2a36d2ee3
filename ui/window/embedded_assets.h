#pragma once

#include "platform/shell/asset_set.h"

namespace rudi::ui {

// The front end's five built files, compressed into the program by tools/embed-assets.
shell::AssetSet embedded_assets();

}  // namespace rudi::ui
