/*
 * Runs the store's database initialisation as the shell's set-up step and returns its status.
 */
#include "app/startup/setup_hook.h"

#include "core/store/store.h"

namespace rudi {

Status setup_hook(const AppHandle& app) { return store::init_database(app); }

}  // namespace rudi
