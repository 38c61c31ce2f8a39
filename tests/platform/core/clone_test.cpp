// Deep cloning of templates.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace lr {
namespace {

// Its two fields tell copied state from state gained by running: value is set by hand, while
// awakes grows when Awake is called.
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
    // Differs from the default 0, so the clone can have 7 only by copying it.
    t.AddComponent<Counter>().value = 7;
    SceneObject& wheel = s.CreateObject("wheel", &t);
    wheel.SetLocalPosition({1, 0, 2});
    SceneObject& hidden = s.CreateObject("hidden", &t);
    hidden.SetActive(false);
    // The child was not marked itself; it counts as a template through its parent.
    EXPECT_TRUE(wheel.IsTemplate());
    EXPECT_EQ(t.GetComponent<Counter>()->awakes, 0);  // templates never run

    SceneObject& clone = s.Instantiate(t);
    EXPECT_FALSE(clone.IsTemplate());
    EXPECT_EQ(clone.Tag(), "NPCcar");
    ASSERT_NE(clone.GetComponent<Counter>(), nullptr);
    EXPECT_NE(clone.GetComponent<Counter>(), t.GetComponent<Counter>());
    EXPECT_EQ(clone.GetComponent<Counter>()->value, 7);
    // The template's count of 0 is copied and the clone's own Awake raises it to 1.
    EXPECT_EQ(clone.GetComponent<Counter>()->awakes, 1);
    ASSERT_EQ(clone.ChildCount(), 2u);
    EXPECT_EQ(clone.Child(0).Name(), "wheel");
    EXPECT_EQ(clone.Child(0).LocalPosition(), (Vec3{1, 0, 2}));
    EXPECT_FALSE(clone.Child(1).ActiveSelf());
    // Moving the clone moves its own wheel. The template's wheel keeping its place shows that the
    // two trees share no objects.
    clone.SetPosition({0, 0, 100});
    EXPECT_EQ(wheel.Position(), (Vec3{1, 0, 2}));  // the template is untouched
}

TEST(Clone, EngineIgnoresTemplates) {
    Engine engine;
    Scene& s = engine.GetScene();
    SceneObject& t = s.CreateTemplate("t");
    t.SetTag("X");
    // The tag exists on the template alone at this point, so the search finds nothing until the
    // instance is made.
    EXPECT_EQ(s.FindWithTag("X"), nullptr);
    SceneObject& c = s.Instantiate(t);
    EXPECT_EQ(s.FindWithTag("X"), &c);
}

/// A behaviour holding handles the way game behaviours do: plain fields, a list, a record.
class Wiring : public BehaviourOf<Wiring> {
  public:
    // A nested struct, to show that handles are redirected inside a record as well as in direct
    // fields and lists.
    struct Record {
        Handle<SceneObject> object;
        Handle<Counter> counter;
    };
    Handle<SceneObject> root, grandchild, outside;
    Handle<Counter> grandchildCounter;
    std::vector<Handle<SceneObject>> list;
    Record record;
};

TEST(Clone, HandlesIntoTheClonedSubtreePointAtTheCopiesAndOthersStay) {
    Engine engine;
    Scene& s = engine.GetScene();
    SceneObject& elsewhere = s.CreateObject("elsewhere");
    SceneObject& t = s.CreateTemplate("segment");
    SceneObject& child = s.CreateObject("child", &t);
    SceneObject& grandchild = s.CreateObject("grandchild", &child);
    Counter& counter = grandchild.AddComponent<Counter>();
    // The wiring sits on a child, so "root" points up the tree, not at its own object.
    Wiring& w = child.AddComponent<Wiring>();
    // The handles cover three directions: up to the root, down to the grandchild, and out of the
    // tree to an object that is not cloned.
    w.root = &t;
    w.grandchild = &grandchild;
    w.outside = &elsewhere;
    w.grandchildCounter = &counter;
    w.list = {&grandchild, &elsewhere, &child};
    w.record = {&t, &counter};

    // Checks a copy against its own objects, found by position in the tree. Handles into the tree
    // must name the copy's counterparts, while those to elsewhere must still name the original
    // object, also in the middle of the list.
    auto expectWiredIntoItself = [&](SceneObject& copy) {
        SceneObject& copyChild = copy.Child(0);
        SceneObject& copyGrandchild = copyChild.Child(0);
        Counter* copyCounter = copyGrandchild.GetComponent<Counter>();
        Wiring& cw = *copyChild.GetComponent<Wiring>();
        EXPECT_EQ(cw.root.Get(), &copy);
        EXPECT_EQ(cw.grandchild.Get(), &copyGrandchild);
        EXPECT_EQ(cw.outside.Get(), &elsewhere);
        EXPECT_EQ(cw.grandchildCounter.Get(), copyCounter);
        EXPECT_EQ(cw.list,
                  (std::vector<Handle<SceneObject>>{&copyGrandchild, &elsewhere, &copyChild}));
        EXPECT_EQ(cw.record.object.Get(), &copy);
        EXPECT_EQ(cw.record.counter.Get(), copyCounter);
    };
    SceneObject& copy = s.Instantiate(t);
    {
        SCOPED_TRACE("clone of the template");
        expectWiredIntoItself(copy);
    }
    {
        SCOPED_TRACE("clone of a clone");
        // Here the source is itself a clone, so its handles must be redirected from the first copy
        // to the second and not lead back to the template.
        expectWiredIntoItself(s.Instantiate(copy));
    }
    // The template keeps its own references.
    EXPECT_EQ(w.root.Get(), &t);
    EXPECT_EQ(w.grandchild.Get(), &grandchild);
    EXPECT_EQ(w.record.counter.Get(), &counter);

    // A copy's handles follow the copy's life, not the original's.
    Wiring& cw = *copy.Child(0).GetComponent<Wiring>();
    // Destroys the grandchild of the first copy together with its Counter. Both handles to them
    // then test false, while the template's handle still finds its own grandchild.
    s.DestroyImmediate(copy.Child(0).Child(0));
    EXPECT_FALSE(cw.grandchild);
    EXPECT_FALSE(cw.grandchildCounter);
    EXPECT_EQ(w.grandchild.Get(), &grandchild);
}

}  // namespace
}  // namespace lr
