#pragma once

#include "core/data_folder/app_handle.h"
#include "platform/shell/command_call.h"

namespace rudi {

// Handles one call: true when the name is one of the fourteen commands (the answer goes
// through call.reply, at once or later from the runtime), false for an unknown name (nothing
// was answered; the shell answers "Command <name> not found").
bool dispatch_command(const AppHandle& app, CommandCall call);

}  // namespace rudi
