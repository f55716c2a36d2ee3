#include "app/commands/run_command.h"

#include <memory>
#include <new>

#include "platform/runtime/runtime.h"

namespace rudi {
namespace {

Answer out_of_memory_answer() {
    return Answer{.ok = false, .json = {}, .message = std::string(kOutOfMemoryMessage)};
}

// A body that runs out of memory (a large quote, document or list) fails its own call alone.
Answer run_body(const AppHandle& app, const CommandCall& call, CommandBody body) {
    try {
        return answer_for(body(app, CommandArgs(call.name, call.args)));
    } catch (const std::bad_alloc&) {
        return out_of_memory_answer();
    }
}

}  // namespace

Answer answer_for(Result<std::string> outcome) {
    if (!outcome) return Answer{.ok = false, .json = {}, .message = std::move(outcome.error())};
    return Answer{.ok = true, .json = std::move(*outcome), .message = {}};
}

bool answer_inline(const AppHandle& app, CommandCall call, CommandBody body) {
    call.reply(run_body(app, call, body));
    return true;
}

bool answer_on_runtime(const AppHandle& app, CommandCall call, CommandBody body) {
    // std::function needs a copyable task, so the call moves into shared ownership. The task
    // copies the handle; what it points to is the application's, and a task never reaches
    // for the runtime, which may end before the task does.
    std::shared_ptr<CommandCall> owned;
    try {
        owned = std::make_shared<CommandCall>(std::move(call));
        app.runtime->spawn([app, owned, body] { owned->reply(run_body(app, *owned, body)); });
    } catch (const std::bad_alloc&) {
        // The task was neither queued nor run, so this is the call's one answer.
        (owned ? owned->reply : call.reply)(out_of_memory_answer());
    }
    return true;
}

}  // namespace rudi
