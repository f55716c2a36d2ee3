// The command table: each name with its body (a CommandBody, run_command.h) and where it runs:
// inline on the event loop, or on the runtime when it waits on the network and answers from a
// task. A name is matched whole and case-sensitively: first by its length in bytes, then by its
// bytes among the names of that length. A command joins the table with one line at the place
// of its length. A name not in the table is unknown: the call is not handled and the shell
// answers "Command <name> not found".
#include "app/commands/dispatch.h"

#include <algorithm>
#include <string_view>

#include "app/commands/export_pdf_command.h"
#include "app/commands/export_xlsx_command.h"
#include "app/commands/gateway_commands.h"
#include "app/commands/run_command.h"
#include "app/commands/store_commands.h"

namespace rudi {
namespace {

enum class RunsOn { event_loop, runtime };

struct Command {
    std::string_view name;
    CommandBody body;
    RunsOn runs_on;
};

// Sorted by the length of the name.
constexpr Command kCommands[] = {
    {"get_quote", get_quote_command, RunsOn::event_loop},
    {"save_quote", save_quote_command, RunsOn::event_loop},
    {"list_quotes", list_quotes_command, RunsOn::event_loop},
    {"api_request", api_request_command, RunsOn::runtime},
    {"create_quote", create_quote_command, RunsOn::event_loop},
    {"delete_quote", delete_quote_command, RunsOn::event_loop},
    {"apply_update", apply_update_command, RunsOn::runtime},
    {"list_all_quotes", list_all_quotes_command, RunsOn::event_loop},
    {"export_quote_pdf", export_quote_pdf_command, RunsOn::event_loop},
    {"export_quote_xlsx", export_quote_xlsx_command, RunsOn::event_loop},
    {"apply_remote_quote", apply_remote_quote_command, RunsOn::event_loop},
    {"list_deleted_quotes", list_deleted_quotes_command, RunsOn::event_loop},
    {"apply_remote_delete", apply_remote_delete_command, RunsOn::event_loop},
    {"check_update_manifest", check_update_manifest_command, RunsOn::runtime},
};

constexpr std::size_t name_length(const Command& command) { return command.name.size(); }

static_assert(std::ranges::is_sorted(kCommands, {}, name_length));

const Command* find_command(std::string_view name) {
    for (const Command& command :
         std::ranges::equal_range(kCommands, name.size(), {}, name_length)) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace

bool dispatch_command(const AppHandle& app, CommandCall call) {
    const Command* command = find_command(call.name);
    if (command == nullptr) return false;
    if (command->runs_on == RunsOn::runtime)
        return answer_on_runtime(app, std::move(call), command->body);
    return answer_inline(app, std::move(call), command->body);
}

}  // namespace rudi
