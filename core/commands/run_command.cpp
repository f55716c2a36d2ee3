#include "core/commands/run_command.h"

#include <memory>

#include "platform/runtime/runtime.h"

namespace rudi {

Answer answer_for(Result<std::string> outcome) {
    if (!outcome) return Answer{.ok = false, .json = {}, .message = std::move(outcome.error())};
    return Answer{.ok = true, .json = std::move(*outcome), .message = {}};
}

bool answer_inline(const AppHandle& app, CommandCall call, CommandBody body) {
    call.reply(answer_for(body(app, CommandArgs(call.name, call.args))));
    return true;
}

bool answer_on_runtime(const AppHandle& app, CommandCall call, CommandBody body) {
    // std::function needs a copyable task, so the call moves into shared ownership. The task
    // copies the handle; what it points to belongs to the application, which outlives its
    // runtime.
    auto owned = std::make_shared<CommandCall>(std::move(call));
    app.runtime->spawn([app, owned, body] {
        owned->reply(answer_for(body(app, CommandArgs(owned->name, owned->args))));
    });
    return true;
}

}  // namespace rudi
