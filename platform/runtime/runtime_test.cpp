#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_cv_;
    bool open_ = false;
};

// Counts finished tasks; the test waits for a number of them. The bound only keeps a broken
// runtime from hanging the test run; it is no statement about speed.
class Countdown {
public:
    explicit Countdown(int count) : left_(count) {}
    void done() {
        {
            std::lock_guard lock(mutex_);
            --left_;
        }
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

TEST(Runtime, HungTasksHoldBackNoOtherTask) {
    constexpr int hung_count = 4;
    constexpr int quick_count = 200;
    Gate gate;
    std::atomic<int> hung_runs{0};
    std::array<std::atomic<int>, quick_count> quick_runs{};
    Countdown quick_done(quick_count);
    {
        Runtime runtime;
        for (int i = 0; i < hung_count; ++i) {
            runtime.spawn([&] {
                gate.wait();
                ++hung_runs;
            });
        }
        for (int i = 0; i < quick_count; ++i) {
            runtime.spawn([&, i] {
                ++quick_runs[i];
                quick_done.done();
            });
        }
        const bool all_quick_done = quick_done.wait();
        gate.open();
        ASSERT_TRUE(all_quick_done);
    }
    EXPECT_EQ(hung_runs.load(), hung_count);
    for (int i = 0; i < quick_count; ++i) EXPECT_EQ(quick_runs[i].load(), 1) << "task " << i;
}

TEST(Runtime, ATaskSpawnedWhileAllWorkersWaitStillRuns) {
    Gate gate;
    Countdown late_done(1);
    bool late_ran = false;
    {
        Runtime runtime;
        runtime.spawn([&] { gate.wait(); });
        runtime.spawn([&] { gate.wait(); });
        runtime.spawn([&] {
            late_ran = true;
            late_done.done();
        });
        const bool finished = late_done.wait();
        gate.open();
        ASSERT_TRUE(finished);
    }
    EXPECT_TRUE(late_ran);
}

TEST(Runtime, DestructionRunsEveryQueuedTaskOnce) {
    constexpr int count = 500;
    std::array<std::atomic<int>, count> runs{};
    {
        Runtime runtime;
        for (int i = 0; i < count; ++i) runtime.spawn([&, i] { ++runs[i]; });
    }
    for (int i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "task " << i;
}

TEST(Runtime, TasksSpawnedFromManyThreadsRunOnce) {
    constexpr int threads = 8;
    constexpr int per_thread = 100;
    std::array<std::atomic<int>, threads * per_thread> runs{};
    {
        Runtime runtime;
        std::vector<std::thread> spawners;
        for (int t = 0; t < threads; ++t) {
            spawners.emplace_back([&, t] {
                for (int i = 0; i < per_thread; ++i) {
                    runtime.spawn([&runs, index = t * per_thread + i] { ++runs[index]; });
                }
            });
        }
        for (auto& spawner : spawners) spawner.join();
    }
    for (auto& run : runs) EXPECT_EQ(run.load(), 1);
}

TEST(Runtime, ATaskMaySpawnAnotherUntilTheRuntimeEnds) {
    std::atomic<int> depth{0};
    std::function<void()> step;
    {
        Runtime runtime;
        step = [&] {
            if (++depth < 50) runtime.spawn(step);
        };
        runtime.spawn(step);
    }
    EXPECT_EQ(depth.load(), 50);
}

}  // namespace
}  // namespace rudi::platform
