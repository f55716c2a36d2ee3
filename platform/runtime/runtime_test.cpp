#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rudi::platform {
namespace {

// A gate that tasks wait at until the test opens it.
class Gate {
  public:
    void wait() {
        std::unique_lock lock(mutex_);
        opened_cv_.wait(lock, [this] { return open_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_cv_;
    bool open_ = false;
};

// Counts finished tasks; the test waits for a number of them. The bound only keeps a broken
// runtime from hanging the test run; it is no statement about speed. The runtime waits for no
// task, so a task may still be inside done() when the test ends: it notifies under the lock.
class Countdown {
  public:
    explicit Countdown(int count) : left_(count) {}
    void done() {
        std::lock_guard lock(mutex_);
        --left_;
        cv_.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(60), [this] { return left_ <= 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int left_;
};

// The runtime's workers among the threads of this process, as the kernel names them.
std::size_t worker_count() {
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == Runtime::kWorkerThreadName) ++count;
    }
    return count;
}

// Waits until the condition holds; the bound only keeps a broken runtime from hanging the run.
template <class Condition>
bool eventually(Condition condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(Runtime, HungTasksHoldBackNoOtherTask) {
    constexpr int kHungCount = 4;
    constexpr int kQuickCount = 200;
    Gate gate;
    std::atomic<int> hung_runs{0};
    std::array<std::atomic<int>, kQuickCount> quick_runs{};
    Countdown hung_done(kHungCount);
    Countdown quick_done(kQuickCount);
    Runtime runtime;
    for (int i = 0; i < kHungCount; ++i) {
        runtime.spawn([&] {
            gate.wait();
            ++hung_runs;
            hung_done.done();
        });
    }
    for (int i = 0; i < kQuickCount; ++i) {
        runtime.spawn([&, i] {
            ++quick_runs[i];
            quick_done.done();
        });
    }
    const bool all_quick_done = quick_done.wait();
    gate.open();
    ASSERT_TRUE(hung_done.wait());
    ASSERT_TRUE(all_quick_done);
    EXPECT_EQ(hung_runs.load(), kHungCount);
    for (int i = 0; i < kQuickCount; ++i) EXPECT_EQ(quick_runs[i].load(), 1) << "task " << i;
}

TEST(Runtime, ATaskSpawnedWhileAllWorkersWaitStillRuns) {
    Gate gate;
    Countdown hung_done(2);
    Countdown late_done(1);
    Runtime runtime;
    for (int i = 0; i < 2; ++i) {
        runtime.spawn([&] {
            gate.wait();
            hung_done.done();
        });
    }
    runtime.spawn([&] { late_done.done(); });
    const bool finished = late_done.wait();
    gate.open();
    ASSERT_TRUE(hung_done.wait());
    EXPECT_TRUE(finished);
}

TEST(Runtime, TasksSpawnedFromManyThreadsRunOnce) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100;
    std::array<std::atomic<int>, kThreads * kPerThread> runs{};
    Countdown all_done(kThreads * kPerThread);
    Runtime runtime;
    std::vector<std::thread> spawners;
    for (int t = 0; t < kThreads; ++t) {
        spawners.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                runtime.spawn([&, index = t * kPerThread + i] {
                    ++runs[index];
                    all_done.done();
                });
            }
        });
    }
    for (auto& spawner : spawners) spawner.join();
    ASSERT_TRUE(all_done.wait());
    for (auto& run : runs) EXPECT_EQ(run.load(), 1);
}

TEST(Runtime, ATaskMaySpawnAnother) {
    constexpr int kDepthWanted = 50;
    std::atomic<int> depth{0};
    Countdown deepest(1);
    Runtime runtime;
    std::function<void()> step = [&] {
        if (++depth < kDepthWanted)
            runtime.spawn(step);
        else
            deepest.done();
    };
    runtime.spawn(step);
    ASSERT_TRUE(deepest.wait());
    EXPECT_EQ(depth.load(), kDepthWanted);
}

TEST(Runtime, WhatATaskThrowsEndsThatTaskAlone) {
    Countdown after(1);
    Runtime runtime;
    runtime.spawn([] { throw std::runtime_error("a task's own fault"); });
    runtime.spawn([] { throw std::bad_alloc(); });
    runtime.spawn([&] { after.done(); });
    EXPECT_TRUE(after.wait());
}

// The runtime of a closing window must not hold the process: its end waits for no task.
TEST(Runtime, DestructionWaitsForNoRunningTask) {
    Gate gate;
    Countdown started(1);
    Countdown finished(1);
    auto runtime = std::make_unique<Runtime>();
    runtime->spawn([&] {
        started.done();
        gate.wait();
        finished.done();
    });
    ASSERT_TRUE(started.wait());
    auto destroyed = std::async(std::launch::async, [&] { runtime.reset(); });
    const bool returned = destroyed.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    gate.open();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(finished.wait());
}

// A burst gives every waiting task a thread of its own; once the burst is over, the idle
// workers end by themselves and none is left.
TEST(Runtime, IdleWorkersEndAfterABurst) {
    constexpr int kBurst = 300;
    Gate gate;
    Countdown started(kBurst);
    Countdown finished(kBurst);
    Runtime runtime;
    for (int i = 0; i < kBurst; ++i) {
        runtime.spawn([&] {
            started.done();
            gate.wait();
            finished.done();
        });
    }
    const bool all_started = started.wait();
    const std::size_t during = worker_count();
    gate.open();
    ASSERT_TRUE(all_started);
    ASSERT_TRUE(finished.wait());
    EXPECT_GE(during, static_cast<std::size_t>(kBurst));
    EXPECT_TRUE(eventually([&] { return worker_count() == 0; })) << worker_count() << " workers";

    // The runtime still serves after its workers have gone.
    Countdown later(1);
    runtime.spawn([&] { later.done(); });
    EXPECT_TRUE(later.wait());
}

}  // namespace
}  // namespace rudi::platform
