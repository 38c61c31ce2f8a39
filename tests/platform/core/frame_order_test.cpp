// The frame loop runs its phases in the documented order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

std::vector<std::string> gOrder;

struct Probe : FrameSystem {
    void OnInput(Engine&) override { gOrder.push_back("input"); }
    void OnPhysicsStep(Engine&, float) override { gOrder.push_back("physics"); }
    void OnRender(Engine&) override { gOrder.push_back("render"); }
    void OnEndOfFrame(Engine&) override { gOrder.push_back("end-of-frame system"); }
};

class Actor : public BehaviourOf<Actor> {
  public:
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
    engine.Frame(1 / 60.f);
    gOrder.clear();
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
    ASSERT_GE(gOrder.size(), 2u);
    EXPECT_EQ(gOrder[0], "start");
    EXPECT_EQ(gOrder[1], "update");
}

}  // namespace
}  // namespace lr
