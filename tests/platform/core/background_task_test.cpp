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

#ifndef __EMSCRIPTEN__
// Without threads (the browser build) untaken work never runs, so there is nothing to wait for.
TEST(BackgroundTask, DestroyedBeforeItsResultIsTakenItWaitsForTheWork) {
    std::atomic<bool> finished{false};
    {
        BackgroundTask<int> task([&finished] {
            std::this_thread::sleep_for(30ms);
            finished = true;
            return 0;
        });
    }
    EXPECT_TRUE(finished);
}
#endif

}  // namespace
}  // namespace lr
