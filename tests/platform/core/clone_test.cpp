// Deep cloning of templates.

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

class Counter : public BehaviourOf<Counter> {
  public:
    int value = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(Clone, CopiesChildrenComponentsAndFields) {
    Engine engine;
    Scene& s = engine.GetScene();
    SceneObject& t = s.CreateTemplate("car");
    t.SetTag("NPCcar");
    t.AddComponent<Counter>().value = 7;
    SceneObject& wheel = s.CreateObject("wheel", &t);
    wheel.SetLocalPosition({1, 0, 2});
    SceneObject& hidden = s.CreateObject("hidden", &t);
    hidden.SetActive(false);
    EXPECT_TRUE(wheel.IsTemplate());
    EXPECT_EQ(t.GetComponent<Counter>()->awakes, 0);  // templates never run

    SceneObject& clone = s.Instantiate(t);
    EXPECT_FALSE(clone.IsTemplate());
    EXPECT_EQ(clone.Tag(), "NPCcar");
    ASSERT_NE(clone.GetComponent<Counter>(), nullptr);
    EXPECT_NE(clone.GetComponent<Counter>(), t.GetComponent<Counter>());
    EXPECT_EQ(clone.GetComponent<Counter>()->value, 7);
    EXPECT_EQ(clone.GetComponent<Counter>()->awakes, 1);
    ASSERT_EQ(clone.ChildCount(), 2u);
    EXPECT_EQ(clone.Child(0).Name(), "wheel");
    EXPECT_EQ(clone.Child(0).LocalPosition(), (Vec3{1, 0, 2}));
    EXPECT_FALSE(clone.Child(1).ActiveSelf());
    clone.SetPosition({0, 0, 100});
    EXPECT_EQ(wheel.Position(), (Vec3{1, 0, 2}));  // the template is untouched
}

TEST(Clone, EngineIgnoresTemplates) {
    Engine engine;
    Scene& s = engine.GetScene();
    SceneObject& t = s.CreateTemplate("t");
    t.SetTag("X");
    EXPECT_EQ(s.FindWithTag("X"), nullptr);
    SceneObject& c = s.Instantiate(t);
    EXPECT_EQ(s.FindWithTag("X"), &c);
}

}  // namespace
}  // namespace lr
