// Click handlers bound to behaviours by weak handle, run in order.

#include "platform/ui/button_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

class Panel : public BehaviourOf<Panel> {
  public:
    std::vector<std::string>* calls = nullptr;
    void Open() { calls->push_back("Open"); }
    void Wait(float seconds) {
        // The cast drops the decimals, so 3.0f is recorded as "Wait 3" and not "Wait 3.000000".
        calls->push_back("Wait " + std::to_string(static_cast<int>(seconds)));
    }
};

TEST(ButtonHandler, RunsItsCallsInOrderAndSkipsTargetsThatAreGone) {
    Engine engine;
    std::vector<std::string> calls;
    SceneObject& a = engine.GetScene().CreateObject("a");
    SceneObject& b = engine.GetScene().CreateObject("b");
    Panel& first = a.AddComponent<Panel>();
    Panel& second = b.AddComponent<Panel>();
    // Both panels and the lambda below append to one list, so it shows the order across all of
    // them.
    first.calls = second.calls = &calls;

    // Calls are numbered in the order they are chained: 0 is the lambda, 1 is Open and 2 is Wait.
    // Target and SetTarget use these numbers.
    ButtonHandler handler = ButtonHandler([&] { calls.push_back("sound"); })
                                .Then(ButtonHandler(first, &Panel::Open))
                                .Then(ButtonHandler(second, &Panel::Wait, 3.0f));
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler.Target(1), &first);
    handler();
    EXPECT_EQ(calls, (std::vector<std::string>{"sound", "Open", "Wait 3"}));

    calls.clear();
    // Destroying the object takes its panel with it, so call 1 is skipped while the calls around
    // it still run.
    engine.GetScene().DestroyImmediate(a);
    handler();
    EXPECT_EQ(calls, (std::vector<std::string>{"sound", "Wait 3"}));

    // Re-pointed at another panel (what a clone does), the call follows it.
    calls.clear();
    // The skipped call kept its place and its method, so index 1 still means Open and only needs a
    // live target.
    handler.SetTarget(1, second);
    EXPECT_EQ(handler.Target(1), &second);
    handler();
    EXPECT_EQ(calls, (std::vector<std::string>{"sound", "Open", "Wait 3"}));
    EXPECT_FALSE(ButtonHandler(std::function<void()>{})) << "an empty function adds no call";
    EXPECT_FALSE(ButtonHandler(nullptr));
}

}  // namespace
}  // namespace lr
