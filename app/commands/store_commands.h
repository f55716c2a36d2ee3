#pragma once

#include <string>

#include "app/commands/args.h"
#include "base/result.h"
#include "core/data_folder/app_handle.h"

namespace rudi {

// The nine store commands: arguments decoded in their listed order, then the store's
// operation, its result written as JSON.
Result<std::string> list_quotes_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> create_quote_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> get_quote_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> save_quote_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> delete_quote_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> list_all_quotes_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> list_deleted_quotes_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> apply_remote_quote_command(const AppHandle& app, const CommandArgs& args);
Result<std::string> apply_remote_delete_command(const AppHandle& app, const CommandArgs& args);

}  // namespace rudi
