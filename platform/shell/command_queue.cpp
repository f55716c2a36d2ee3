#include "platform/shell/command_queue.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace rudi::shell {

// The names of the series whose calls failed, the latest last. Only a series' calls still on
// their way when one of them fails need the mark: the page sends no more of it once it has the
// failure, and it keeps a few calls on their way at most, so the latest marks are enough.
class FailedSeries {
  public:
    void add(const std::string& series) {
        std::lock_guard lock(mutex_);
        if (std::ranges::find(names_, series) != names_.end()) return;
        if (names_.size() == kRemembered) names_.pop_front();
        names_.push_back(series);
    }
    bool contains(const std::string& series) const {
        std::lock_guard lock(mutex_);
        return std::ranges::find(names_, series) != names_.end();
    }

  private:
    static constexpr std::size_t kRemembered = 64;
    mutable std::mutex mutex_;
    std::deque<std::string> names_;
};

CommandQueue::CommandQueue(Runner runner)
    : runner_(std::move(runner)), failed_(std::make_shared<FailedSeries>()) {}

void CommandQueue::submit(CommandCall call) {
    waiting_.push_back(std::move(call));
    if (running_) return;
    running_ = true;
    while (!waiting_.empty()) {
        CommandCall next = std::move(waiting_.front());
        waiting_.pop_front();
        run(std::move(next));
    }
    running_ = false;
}

void CommandQueue::run(CommandCall call) {
    if (call.series.empty()) {
        runner_(std::move(call));
        return;
    }
    if (failed_->contains(call.series)) {
        call.reply(Answer{false, {}, std::string(kSeriesStoppedMessage)});
        return;
    }
    call.reply = [failed = failed_, series = call.series,
                  reply = std::move(call.reply)](Answer answer) {
        if (!answer.ok) failed->add(series);
        reply(std::move(answer));
    };
    runner_(std::move(call));
}

}  // namespace rudi::shell
