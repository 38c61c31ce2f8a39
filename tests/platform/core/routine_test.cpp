// Timed routines: first-step timing, waits and stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

class Host : public BehaviourOf<Host> {
  public:
    std::vector<std::string> log;
    // Goes through three kinds of wait in turn and logs after each, so the last entry tells how
    // far it has come.
    Routine Steps() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame");
        co_await WaitSeconds{0.5f};
        log.push_back("half");
        co_await EndOfFrame{};
        log.push_back("end-of-frame");
    }
    // Counts before it waits, so the first tick falls inside StartRoutine and each later frame
    // adds one.
    Routine Forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
    // Stops itself in the middle of a step. That step still runs on to its wait, but the second
    // tick must never come.
    Routine StopsItself(int* ticks) {
        ++*ticks;
        StopAllRoutines();
        co_await NextFrame{};
        ++*ticks;
    }
    Routine Parent(int* ticks) {
        co_await NextFrame{};
        StartRoutine(Forever(ticks));
    }
    Routine Physics(int* ticks) {
        co_await NextPhysicsStep{};
        ++*ticks;
    }
};

// Members are initialised in the order they are declared, so the engine must stay ahead of the
// object and the host built from it.
struct RoutineTest : ::testing::Test {
    Engine engine;
    SceneObject& obj = engine.GetScene().CreateObject("host");
    Host& host = obj.AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenWaitsInOrder) {
    RoutineHandle h = host.StartRoutine(host.Steps());
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(host.IsRoutineRunning(h));
    Frames(1);
    EXPECT_EQ(host.log.back(), "frame");
    // The half second began in the first frame, and 29 more make only about 0.483 s.
    Frames(29);  // 0.5 s at 60 fps: wakes in the 30th frame after the wait began
    EXPECT_EQ(host.log.back(), "frame");
    Frames(1);
    // The wait ends before the frame does, so the end-of-frame wait that follows finishes in the
    // same frame.
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin", "frame", "half", "end-of-frame"}));
    EXPECT_FALSE(host.IsRoutineRunning(h));
    EXPECT_EQ(engine.GetScene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReactivationDoesNotResume) {
    int ticks = 0;
    host.StartRoutine(host.Forever(&ticks));
    Frames(3);
    // One tick at the start and one in each of three frames.
    EXPECT_EQ(ticks, 4);
    obj.SetActive(false);
    Frames(3);
    obj.SetActive(true);
    Frames(3);
    // Deactivation ended the routine for good, so the last three frames add nothing although the
    // object is active again.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(engine.GetScene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveBehaviourIsRefused) {
    int ticks = 0;
    obj.SetActive(false);
    // The refused start gives an empty handle, and not even the first step runs.
    EXPECT_FALSE(host.StartRoutine(host.Forever(&ticks)));
    EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, DestroyWhileWaitingFreesTheFrame) {
    int ticks = 0;
    host.StartRoutine(host.Forever(&ticks));
    // The host goes with its object, so the waiting routine must be dropped and never resumed. Its
    // single tick came from the start.
    engine.GetScene().DestroyImmediate(obj);
    Frames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(engine.GetScene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopThroughHandleAndSelfStop) {
    int a = 0, b = 0;
    RoutineHandle h = host.StartRoutine(host.Forever(&a));
    Frames(1);
    host.StopRoutine(h);
    Frames(2);
    // One tick at the start and one in the first frame, then none after the stop.
    EXPECT_EQ(a, 2);
    host.StartRoutine(host.StopsItself(&b));
    Frames(2);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, RoutinesStartedFromRoutinesRunAtOnce) {
    int ticks = 0;
    host.StartRoutine(host.Parent(&ticks));
    EXPECT_EQ(ticks, 0);
    Frames(1);
    EXPECT_EQ(ticks, 1);  // the child's first step ran inside the parent's step
    Frames(1);
    // The parent has ended by now, and the child goes on ticking without it.
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, NextPhysicsStepWaitsForAStep) {
    int ticks = 0;
    host.StartRoutine(host.Physics(&ticks));
    engine.Frame(0.001f);  // too short for a physics step
    EXPECT_EQ(ticks, 0);
    // Together with the earlier millisecond this is enough time for a step, so the wait ends.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace lr
