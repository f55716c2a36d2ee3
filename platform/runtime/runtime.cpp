#include "platform/runtime/runtime.h"

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace rudi::platform {
namespace {

// An exception leaving a thread's function would end the whole process.
void run_task(const std::function<void()>& task) noexcept {
    try {
        task();
    } catch (...) {
    }
}

}  // namespace

// free_workers counts the workers that will take a queued task without further help: those
// waiting for one, those just started and those just done with their last one. spawn keeps
// it at least as large as the queue, so a queued task never waits behind a running one.
// Workers are detached and share this state, so it lives until the last of them ends.
struct Runtime::State {
    std::mutex mutex;
    std::condition_variable task_queued;
    std::deque<std::function<void()>> queue;
    std::size_t workers = 0;
    std::size_t free_workers = 0;
    bool stopping = false;

    void work() {
        pthread_setname_np(pthread_self(), kWorkerThreadName);
        std::unique_lock lock(mutex);
        for (;;) {
            task_queued.wait_for(lock, kIdleLimit, [this] { return !queue.empty() || stopping; });
            if (queue.empty() || stopping) {
                --free_workers;
                --workers;
                return;
            }
            std::function<void()> task = std::move(queue.front());
            queue.pop_front();
            --free_workers;
            lock.unlock();
            run_task(task);
            task = nullptr;
            lock.lock();
            ++free_workers;
        }
    }
};

Runtime::Runtime() : state_(std::make_shared<State>()) {}

Runtime::~Runtime() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        dropped.swap(state_->queue);
    }
    state_->task_queued.notify_all();
}

void Runtime::spawn(std::function<void()> task) {
    // Only the state is touched once the lock is given up: a task that spawns another may see
    // this runtime end as soon as the new task runs, while its worker keeps the state alive.
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    state.queue.push_back(std::move(task));
    if (state.queue.size() > state.free_workers) {
        try {
            std::thread([shared = state_] { shared->work(); }).detach();
            ++state.workers;
            ++state.free_workers;
        } catch (const std::exception&) {
            // No thread to be had (or no memory for one): a busy worker takes the task when it
            // is done. With no worker at all, the caller runs it, so that no task is ever lost.
            if (state.workers == 0) {
                std::function<void()> own = std::move(state.queue.back());
                state.queue.pop_back();
                lock.unlock();
                run_task(own);
                return;
            }
        }
    }
    lock.unlock();
    state.task_queued.notify_one();
}

}  // namespace rudi::platform
