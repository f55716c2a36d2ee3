#pragma once

#include <expected>
#include <functional>
#include <string>

#include "base/result.h"
#include "platform/shell/app_definition.h"
#include "platform/shell/command_call.h"

namespace rudi::shell {

// Why a run ended early. `building`: the shell could not be built before its event loop ran.
// `setup`: the set-up step failed after the main window was created; the message reads
// "error encountered during setup hook: <the step's message>". (Creating a GTK window or web
// view cannot fail, so no other failure comes after the window.)
struct RunFailure {
    enum class Stage { building, setup };
    Stage stage;
    std::string message;
};

// The desktop web-view shell: one main window whose web view shows the embedded assets under
// the local origin rudi://localhost/ and offers the page bridge.
class Shell {
  public:
    using SetupHook = std::function<Status()>;
    // Handles one call: true when the name is known (the answer then goes through call.reply),
    // false when it is not (nothing answered yet; the shell answers "Command <name> not found").
    using CommandHandler = std::function<bool(CommandCall)>;

    Shell& setup(SetupHook hook);
    Shell& invoke_handler(CommandHandler handler);

    // Creates the event loop; then creates the main window, runs the set-up step, and serves
    // the loop until the main window closes. Main thread only.
    std::expected<void, RunFailure> run(const AppDefinition& context);

  private:
    SetupHook setup_;
    CommandHandler handler_;
};

}  // namespace rudi::shell
