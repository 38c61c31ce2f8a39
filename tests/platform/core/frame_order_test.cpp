// The frame loop runs its phases in the documented order.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

// Shared by the probe and the actor so that their calls form one sequence. It outlives a test, so
// a test clears it before the frames it checks.
std::vector<std::string> gOrder;

struct Probe : FrameSystem {
    void OnInput(Engine&) override { gOrder.push_back("input"); }
    void OnPhysicsStep(Engine&, float) override { gOrder.push_back("physics"); }
    void OnRender(Engine&) override { gOrder.push_back("render"); }
    void OnEndOfFrame(Engine&) override { gOrder.push_back("end-of-frame system"); }
};

class Actor : public BehaviourOf<Actor> {
  public:
    // Each routine runs to its first wait inside StartRoutine. As the loops wait before they log,
    // starting them adds nothing to the order yet.
    void Start() override {
        gOrder.push_back("start");
        StartRoutine(Frames());
        StartRoutine(Physics());
        StartRoutine(Ends());
    }
    void Update() override { gOrder.push_back("update"); }
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            gOrder.push_back("routine");
        }
    }
    Routine Physics() {
        for (;;) {
            co_await NextPhysicsStep{};
            gOrder.push_back("physics wait");
        }
    }
    Routine Ends() {
        for (;;) {
            co_await EndOfFrame{};
            gOrder.push_back("end-of-frame wait");
        }
    }
    void OnDestroy() override { gOrder.push_back("destroy"); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Engine engine;
    Probe probe;
    engine.AddSystem(probe);
    SceneObject& o = engine.GetScene().CreateObject("actor");
    o.AddComponent<Actor>();
    // This frame gets Start out of the way and leaves the three routines waiting. Clearing the
    // list afterwards leaves just the second frame to compare.
    engine.Frame(1 / 60.f);
    gOrder.clear();
    // Destruction is deferred, so the actor still takes part in the whole next frame and its
    // destroy call comes last.
    engine.GetScene().Destroy(o);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"input", "physics", "physics wait", "update",
                                                "routine", "render", "end-of-frame wait",
                                                "end-of-frame system", "destroy"}));
}

TEST(FrameOrder, FirstFrameCallsPrecedeUpdates) {
    Engine engine;
    engine.GetScene().CreateObject("actor").AddComponent<Actor>();
    gOrder.clear();
    engine.Frame(1 / 60.f);
    // Stops the test before the indexing below if the actor logged fewer than two calls.
    ASSERT_GE(gOrder.size(), 2u);
    EXPECT_EQ(gOrder[0], "start");
    EXPECT_EQ(gOrder[1], "update");
}

// Each phase's time lands in its own slot: a system that stalls the render phase shows there,
// and the phases it did not touch stay near zero.
TEST(FrameOrder, PhaseTimesNameThePhaseThatTookTheTime) {
    struct SlowRender : FrameSystem {
        void OnRender(Engine&) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } slow;
    Engine engine;
    engine.AddSystem(slow);
    engine.Frame(1 / 60.f);
    using P = Engine::Phase;
    const Engine::PhaseTimes& ms = engine.LastFramePhaseMs();
    // The sleep lasts at least 20 ms, so this bound leaves a millisecond of slack.
    EXPECT_GE(ms[static_cast<size_t>(P::Render)], 19.0);
    // Idle is the phase between frames, as the last check shows, so no frame time is counted under
    // it.
    EXPECT_EQ(ms[static_cast<size_t>(P::Idle)], 0.0);
    // Comparing with the render time instead of a fixed limit lets the check hold on slow machines
    // too.
    for (P other : {P::Input, P::Physics, P::FirstFrame, P::EveryFrame, P::Routines, P::EndOfFrame,
                    P::Cleanup})
        EXPECT_LT(ms[static_cast<size_t>(other)], ms[static_cast<size_t>(P::Render)]);
    EXPECT_EQ(engine.CurrentPhase(), P::Idle);
}

}  // namespace
}  // namespace lr
