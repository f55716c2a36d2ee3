#pragma once

#include <string>

#include "app/commands/args.h"
#include "base/result.h"
#include "core/data_folder/app_handle.h"
#include "platform/shell/command_call.h"

namespace rudi {

// A command's body: decodes its arguments in its own order and gives the JSON text of its
// result, or its failure's message.
using CommandBody = Result<std::string> (*)(const AppHandle& app, const CommandArgs& args);

// The answer for a body's outcome: its JSON text, or the message unchanged.
Answer answer_for(Result<std::string> outcome);

// Runs the body on the calling thread and answers before returning. Always handled (true).
bool answer_inline(const AppHandle& app, CommandCall call, CommandBody body);

// Hands the whole call to app.runtime as a new task that decodes the arguments, runs the body
// and answers through the call's reply handle; returns at once. Always handled (true).
bool answer_on_runtime(const AppHandle& app, CommandCall call, CommandBody body);

}  // namespace rudi
