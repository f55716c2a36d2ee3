/*
 * Builds the application definition on a large-stack thread, then wires a runtime, a save dialog
 * and an app handle into a shell whose set-up step initialises the store and whose invoke handler
 * dispatches commands, and runs it until it ends. Configuration failures exit with 101 and shell
 * failures with 1, each after a message on standard error.
 */
#include "app/startup/run.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>

#include "app/commands/dispatch.h"
#include "app/startup/config_thread.h"
#include "app/startup/setup_hook.h"
#include "core/data_folder/app_handle.h"
#include "platform/runtime/runtime.h"
#include "platform/save_dialog_gtk.h"
#include "platform/shell/shell.h"
#include "ui/window/build_app_context.h"
#include "ui/window/embedded_assets.h"

namespace rudi {

namespace {
constexpr int kConfigurationFailedStatus = 101;
constexpr int kStartUpFailedStatus = 1;
}  // namespace

int run() {
    // Empty if the work never assigned it; otherwise it holds the built definition or its fault.
    std::optional<Result<shell::AppDefinition>> built;
    auto started =
        run_on_config_thread([&built] { built = ui::build_app_context(ui::embedded_assets()); });
    if (!started) {
        fmt::print(stderr, "unable to create thread with 8MiB stack: {}\n", started.error());
        return kConfigurationFailedStatus;
    }
    // An empty optional is reported with the text "no configuration".
    if (!built || !*built) {
        fmt::print(stderr, "building the application configuration failed: {}\n",
                   built ? built->error() : "no configuration");
        return kConfigurationFailedStatus;
    }
    const shell::AppDefinition& context = **built;

    platform::Runtime runtime;
    platform::GtkSaveDialog save_dialog;
    // The handle keeps pointers to save_dialog and runtime, so both must outlive shell.run below.
    AppHandle app{context.identifier, &save_dialog, &runtime};

    shell::Shell shell;
    shell.setup([&app] { return setup_hook(app); });
    shell.invoke_handler(
        [&app](CommandCall call) { return dispatch_command(app, std::move(call)); });
    auto ran = shell.run(context);
    // Failures at the building stage and at any other stage get different messages but the same
    // exit status.
    if (!ran) {
        if (ran.error().stage == shell::RunFailure::Stage::building)
            fmt::print(stderr, "error while running RUDI Quote: {}\n", ran.error().message);
        else
            fmt::print(stderr, "Failed to setup app: {}\n", ran.error().message);
        return kStartUpFailedStatus;
    }
    return 0;
}

}  // namespace rudi
