#pragma once

#include <deque>
#include <functional>

#include "platform/shell/command_call.h"

namespace rudi::shell {

// Runs the page's calls one after another in the order they arrived. A call that arrives while
// another is still running (a save dialog's nested loop keeps delivering messages) waits and
// runs after it returns. Main-loop thread only.
class CommandQueue {
  public:
    using Runner = std::function<void(CommandCall)>;
    explicit CommandQueue(Runner runner) : runner_(std::move(runner)) {}

    void submit(CommandCall call);

  private:
    Runner runner_;
    std::deque<CommandCall> waiting_;
    bool running_ = false;
};

}  // namespace rudi::shell
