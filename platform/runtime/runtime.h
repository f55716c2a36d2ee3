#pragma once

#include <functional>
#include <memory>

namespace rudi::platform {

// A small multi-threaded task runtime: a task that waits on the network never holds back
// another, because a new worker starts whenever none is free.
class Runtime {
public:
    Runtime();
    ~Runtime();  // waits for running tasks to finish
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void spawn(std::function<void()> task);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace rudi::platform
