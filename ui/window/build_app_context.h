#pragma once

#include "base/result.h"
#include "platform/shell/app_definition.h"
#include "platform/shell/asset_set.h"

namespace rudi::ui {

// The compiled-in application context the shell is built from: identity, the main window,
// the asset set, the window icon and the package facts. Fails only if a constant of the
// program (the version) does not parse.
Result<shell::AppDefinition> build_app_context(shell::AssetSet assets);

}  // namespace rudi::ui
