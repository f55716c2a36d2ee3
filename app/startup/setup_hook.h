#pragma once

#include "base/result.h"
#include "core/data_folder/app_handle.h"

namespace rudi {

// The one set-up step, run once the main window exists: the database file and its missing
// tables and indexes.
Status setup_hook(const AppHandle& app);

}  // namespace rudi
