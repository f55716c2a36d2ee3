#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace rudi::platform {

// A small multi-threaded task runtime: a task that waits on the network never holds back
// another, because a new worker starts whenever none is free. A worker that finds nothing to
// do for two seconds ends, so a burst of tasks leaves no threads behind. Workers are named
// kWorkerThreadName, so that a look at the process's threads tells them apart.
class Runtime {
  public:
    static constexpr const char* kWorkerThreadName = "rudi-worker";

    Runtime();
    // Waits for nothing: idle workers end, tasks not yet started are dropped, and a running
    // task goes on to its end on its own thread unless the process ends first.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // What a task throws ends that task alone: its owner answers for its own failures. Throws
    // std::bad_alloc only when the task cannot even be queued; it has not run then.
    void spawn(std::function<void()> task);

  private:
    static constexpr std::chrono::seconds kIdleLimit{2};
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace rudi::platform
