/*
 * Exercises BackgroundTask, which runs a function on a worker thread and hands its result back one
 * time. TryTake polls, Take waits, and both return an empty optional when there is nothing to
 * fetch. The tests also cover restarting, destruction while work is queued or running, and taking
 * work that the worker has not begun.
 */
#include "platform/core/background_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lr {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundTask, HandsItsResultBackOnceAndThenHasNothing) {
    BackgroundTask<std::string> empty;
    EXPECT_FALSE(empty.Started());
    EXPECT_FALSE(empty.TryTake());
    EXPECT_FALSE(empty.Take());

    BackgroundTask<std::string> task([] { return std::string(1000, 'x'); });
    EXPECT_TRUE(task.Started());
    std::optional<std::string> result;
    // Polls for at least two seconds before giving up, so a task that does not finish fails the
    // test and cannot hang it.
    for (int i = 0; i < 2000 && !result; ++i) {
        result = task.TryTake();
        if (!result) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), 1000u);
    EXPECT_FALSE(task.Started());
    EXPECT_FALSE(task.TryTake());
    EXPECT_FALSE(task.Take());
}

TEST(BackgroundTask, TakeWaitsForSlowWorkAndAStartedTaskCanStartAgain) {
    BackgroundTask<int> task([] {
        std::this_thread::sleep_for(30ms);
        return 1;
    });
    EXPECT_EQ(task.Take(), 1);
    task.Start([] { return 2; });
    task.Start([] { return 3; });  // the earlier work's result is dropped
    EXPECT_EQ(task.Take(), 3);
}

TEST(BackgroundTask, ADestroyedTaskLeavesNoWorkHalfDone) {
    // Work that has not started is dropped; work that is running is waited for.
    auto started = std::make_shared<std::atomic<int>>(0);
    // The lambda holds its own shared pointers, so the counters exist for as long as the work
    // might use them.
    auto finished = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 8; ++i) {
        {
            BackgroundTask<int> task([started, finished] {
                ++*started;
                std::this_thread::sleep_for(5ms);
                ++*finished;
                return 0;
            });
            // Odd rounds give the worker time to begin, so destruction tends to meet running work;
            // even rounds destroy the task at once, probably while it is still queued.
            if (i % 2) std::this_thread::sleep_for(2ms);
        }
        // Read after the destructor has returned: a difference would mean that work was still
        // under way.
        EXPECT_EQ(started->load(), finished->load());
    }
}

TEST(BackgroundTask, WorkTakenBeforeTheWorkerReachesItRunsOnTheTakingThread) {
    // The first task keeps the worker busy, so the second is still queued when it is taken.
    BackgroundTask<std::thread::id> slow([] {
        std::this_thread::sleep_for(50ms);
        return std::this_thread::get_id();
    });
    BackgroundTask<std::thread::id> queued([] { return std::this_thread::get_id(); });
    EXPECT_EQ(queued.Take(), std::this_thread::get_id());
    // Checks that the optional holds a result, not which thread it names.
    EXPECT_TRUE(slow.Take());
}

}  // namespace
}  // namespace lr
