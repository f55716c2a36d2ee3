#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/shell/command_call.h"

namespace rudi::shell {

class FailedSeries;

// Runs the page's calls one after another in the order they arrived. A call that arrives while
// another is still running (a save dialog's nested loop keeps delivering messages) waits and
// runs after it returns. A call of a series that has failed answers the series' stop without
// running; a failure counts from its answer, which the calls that answer while they run (all
// but the network ones) give before the next call starts. Main-loop thread only; the answers
// may come from any thread.
class CommandQueue {
  public:
    using Runner = std::function<void(CommandCall)>;
    explicit CommandQueue(Runner runner);

    void submit(CommandCall call);

  private:
    void run(CommandCall call);

    Runner runner_;
    std::deque<CommandCall> waiting_;
    bool running_ = false;
    std::shared_ptr<FailedSeries> failed_;  // shared with the answers of series calls
};

}  // namespace rudi::shell
