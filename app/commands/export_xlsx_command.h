#pragma once

#include <string>

#include "app/commands/args.h"
#include "base/result.h"
#include "core/data_folder/app_handle.h"

namespace rudi {

// `export_quote_xlsx`: the stored quote by `id`, the destination from the save dialog, the
// workbook of `documentType` written there; answers the written file's full path.
Result<std::string> export_quote_xlsx_command(const AppHandle& app, const CommandArgs& args);

}  // namespace rudi
