#include "platform/shell/command_queue.h"

namespace rudi::shell {

void CommandQueue::submit(CommandCall call) {
    waiting_.push_back(std::move(call));
    if (running_) return;
    running_ = true;
    while (!waiting_.empty()) {
        CommandCall next = std::move(waiting_.front());
        waiting_.pop_front();
        runner_(std::move(next));
    }
    running_ = false;
}

}  // namespace rudi::shell
