#pragma once

#include <string>

#include "app/commands/args.h"
#include "base/result.h"
#include "core/data_folder/app_handle.h"

namespace rudi {

// The three network commands. They run as runtime tasks: each decodes its arguments in its
// listed order, builds its own HTTPS client and writes its result as JSON.
Result<std::string> api_request_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> check_update_manifest_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> apply_update_command(const AppHandle& app, const CommandArgs& args);

}  // namespace rudi
