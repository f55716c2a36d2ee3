// The command table. A name is matched whole and case-sensitively: first by its length in
// bytes, then by its bytes, among at most three names. The fourteen names by length:
//    9 get_quote             10 save_quote
//   11 list_quotes, api_request
//   12 create_quote, delete_quote, apply_update
//   15 list_all_quotes       16 export_quote_pdf       17 export_quote_xlsx
//   18 apply_remote_quote    19 list_deleted_quotes, apply_remote_delete
//   21 check_update_manifest
// A command joins the table with one line under its length in find_command: its body (a
// CommandBody, run_command.h) with on_event_loop when it runs inline on the event loop, or with
// on_runtime when it waits on the network and must answer from a task. A name without a line
// is unknown: the call is not handled and the shell answers "Command <name> not found".
#include "app/commands/dispatch.h"

#include <optional>
#include <string_view>

#include "app/commands/export_pdf_command.h"
#include "app/commands/export_xlsx_command.h"
#include "app/commands/gateway_commands.h"
#include "app/commands/run_command.h"
#include "app/commands/store_commands.h"

namespace rudi {
namespace {

struct Command {
    CommandBody body;
    bool on_runtime;
};

constexpr Command on_event_loop(CommandBody body) { return Command{body, false}; }
constexpr Command on_runtime(CommandBody body) { return Command{body, true}; }

std::optional<Command> find_command(std::string_view name) {
    switch (name.size()) {
        case 9:
            if (name == "get_quote") return on_event_loop(get_quote_command);
            break;
        case 10:
            if (name == "save_quote") return on_event_loop(save_quote_command);
            break;
        case 11:
            if (name == "list_quotes") return on_event_loop(list_quotes_command);
            if (name == "api_request") return on_runtime(api_request_command);
            break;
        case 12:
            if (name == "create_quote") return on_event_loop(create_quote_command);
            if (name == "delete_quote") return on_event_loop(delete_quote_command);
            if (name == "apply_update") return on_runtime(apply_update_command);
            break;
        case 15:
            if (name == "list_all_quotes") return on_event_loop(list_all_quotes_command);
            break;
        case 16:
            if (name == "export_quote_pdf") return on_event_loop(export_quote_pdf_command);
            break;
        case 17:
            if (name == "export_quote_xlsx") return on_event_loop(export_quote_xlsx_command);
            break;
        case 18:
            if (name == "apply_remote_quote") return on_event_loop(apply_remote_quote_command);
            break;
        case 19:
            if (name == "list_deleted_quotes") return on_event_loop(list_deleted_quotes_command);
            if (name == "apply_remote_delete") return on_event_loop(apply_remote_delete_command);
            break;
        case 21:
            if (name == "check_update_manifest") return on_runtime(check_update_manifest_command);
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

bool dispatch_command(const AppHandle& app, CommandCall call) {
    const std::optional<Command> command = find_command(call.name);
    if (!command) return false;
    if (command->on_runtime) return answer_on_runtime(app, std::move(call), command->body);
    return answer_inline(app, std::move(call), command->body);
}

}  // namespace rudi
