#include "platform/runtime/runtime.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rudi::platform {

// free_workers counts the workers that will take a queued task without further help: those
// waiting for one, those just started and those just done with their last one. spawn keeps
// it at least as large as the queue, so a queued task never waits behind a running one.
struct Runtime::State {
    std::mutex mutex;
    std::condition_variable task_queued;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> workers;
    std::size_t free_workers = 0;
    bool stopping = false;

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            task_queued.wait(lock, [this] { return !queue.empty() || stopping; });
            if (queue.empty()) {
                --free_workers;
                return;
            }
            std::function<void()> task = std::move(queue.front());
            queue.pop_front();
            --free_workers;
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            ++free_workers;
        }
    }
};

Runtime::Runtime() : state_(std::make_shared<State>()) {}

Runtime::~Runtime() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->task_queued.notify_all();
    // A running task may still spawn another, which may add a worker: take them one by one.
    for (;;) {
        std::thread worker;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->workers.empty()) break;
            worker = std::move(state_->workers.back());
            state_->workers.pop_back();
        }
        worker.join();
    }
}

void Runtime::spawn(std::function<void()> task) {
    std::unique_lock lock(state_->mutex);
    state_->queue.push_back(std::move(task));
    if (state_->queue.size() > state_->free_workers) {
        try {
            state_->workers.emplace_back([state = state_.get()] { state->work(); });
            ++state_->free_workers;
        } catch (const std::system_error&) {
            // No thread to be had: a busy worker takes the task when it is done. With no
            // worker at all, the caller runs it, so that no task is ever lost.
            if (state_->workers.empty()) {
                std::function<void()> own = std::move(state_->queue.back());
                state_->queue.pop_back();
                lock.unlock();
                own();
                return;
            }
        }
    }
    lock.unlock();
    state_->task_queued.notify_one();
}

}  // namespace rudi::platform
