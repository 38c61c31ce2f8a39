// Lifecycle calls of components and behaviours across frames, activation and scene loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Points at the running fixture's list. While it is null, recorders drop their calls.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public BehaviourOf<Recorder> {
  public:
    Recorder() = default;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    std::string id = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }

  private:
    void Note(const char* what) {
        if (gCalls) gCalls->push_back(id + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { gCalls = &calls; }
    // Members are destroyed in reverse order, so the list goes before the engine. Clearing the
    // pointer first keeps a recorder that is torn down with the engine from writing to a dead
    // list.
    void TearDown() override { gCalls = nullptr; }
    // Leaves the list empty, so each check sees just the calls made since the one before.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    Engine engine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CallsFollowTheFrameOrder) {
    SceneObject& o = engine.GetScene().CreateObject("o");
    o.AddComponent<Recorder>();
    // Both calls happen inside AddComponent, before any frame runs. Start waits for the first
    // frame.
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update"}));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (Calls{"r.Update"}));
    o.SetActive(false);
    engine.Frame(1 / 60.f);
    // OnDisable comes from SetActive itself, and the frame that follows adds no Update for an
    // inactive object.
    EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
    o.SetActive(true);
    engine.Frame(1 / 60.f);
    // Start is missing because it runs once in a behaviour's life, not at each activation.
    EXPECT_EQ(Take(), (Calls{"r.OnEnable", "r.Update"}));
    engine.GetScene().Destroy(o);
    EXPECT_TRUE(Take().empty());  // deferred to the end of the frame
    engine.Frame(1 / 60.f);
    // The object still updates in its last frame, then is disabled before it is destroyed.
    EXPECT_EQ(Take(), (Calls{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    SceneObject& parent = engine.GetScene().CreateObject("p");
    // The parent is switched off before the child exists, so the recorder is added to an object
    // that is already inactive in the hierarchy and Awake is held back.
    parent.SetActive(false);
    SceneObject& child = engine.GetScene().CreateObject("c", &parent);
    child.AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // The child's own flag was on all along, so activating the parent is enough to awaken it.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButSurvivors) {
    engine.RegisterScene("A", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
    engine.RegisterScene("B", [](Scene& s) { s.CreateObject("b").AddComponent<Recorder>("b"); });
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    SceneObject& keeper = engine.GetScene().CreateObject("keeper");
    keeper.AddComponent<Recorder>("k");
    engine.GetScene().DontDestroyOnLoad(keeper);
    engine.Frame(1 / 60.f);
    Take();

    ASSERT_TRUE(engine.LoadScene("B"));
    EXPECT_EQ(engine.GetScene().Name(), "A");  // not before the end of the frame
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.GetScene().Name(), "B");
    // The old scene's object is gone before the new builder runs, so a.OnDestroy precedes b.Awake.
    // The keeper is neither disabled nor destroyed.
    EXPECT_EQ(Take(), (Calls{"a.Update", "k.Update", "a.OnDisable", "a.OnDestroy", "b.Awake",
                             "b.OnEnable"}));
    engine.Frame(1 / 60.f);
    // Only b is new, so only b starts, and it does so before any update. The survivor keeps its
    // place ahead of it.
    EXPECT_EQ(Take(), (Calls{"b.Start", "k.Update", "b.Update"}));
    EXPECT_NE(engine.GetScene().Find("keeper"), nullptr);
    EXPECT_EQ(engine.GetScene().Find("a"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneKeepsTheCurrentOneWithOneLogLine) {
    engine.RegisterScene("A", [](Scene& s) { s.CreateObject("a"); });
    engine.LoadSceneNow("A");
    ScopedLogCapture log;
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    // The request was refused at the call, so this frame must neither change the scene nor log a
    // second line.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.GetScene().Name(), "A");
    EXPECT_NE(engine.GetScene().Find("a"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Nowhere"), std::string::npos);
}

class SelfDestroyer : public BehaviourOf<SelfDestroyer> {
  public:
    // Runs inside AddComponent, so the object and this behaviour are gone before that call
    // returns.
    void Awake() override { GetScene().DestroyImmediate(Object()); }
};

TEST_F(LifecycleTest, DestroyImmediateFromOwnAwakeIsSafe) {
    SceneObject& o = engine.GetScene().CreateObject("o");
    // Taken beforehand, because the plain reference may not be used once AddComponent has
    // destroyed the object.
    Handle<SceneObject> handle(o);
    o.AddComponent<SelfDestroyer>();
    EXPECT_FALSE(handle);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, HandlesReadNoneOnceTheTargetIsDestroyed) {
    SceneObject& o = engine.GetScene().CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>();
    Handle<SceneObject> ho(o);
    Handle<Recorder> hr(r);
    EXPECT_EQ(ho.Get(), &o);
    EXPECT_EQ(hr.Get(), &r);
    // Both references dangle from here on, so only the handles are asked.
    engine.GetScene().DestroyImmediate(o);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
}

TEST(Hierarchy, ActivityFollowsAncestors) {
    Engine engine;
    Scene& s = engine.GetScene();
    SceneObject& a = s.CreateObject("a");
    SceneObject& b = s.CreateObject("b", &a);
    SceneObject& c = s.CreateObject("c", &b);
    // Both c and its ancestor a are switched off, so turning a on again must revive b but leave c
    // inactive.
    c.SetActive(false);
    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    a.SetActive(true);
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_FALSE(c.ActiveInHierarchy());  // its own flag is still off
    c.SetParent(nullptr);
    EXPECT_FALSE(c.ActiveInHierarchy());
    c.SetActive(true);
    // The new parent is inactive when c joins it, so c turns inactive in the hierarchy while its
    // own flag stays on.
    b.SetActive(false);
    c.SetParent(&b);
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(c.ActiveSelf());
}

TEST(Hierarchy, ReparentingKeepsTheWorldPose) {
    Engine engine;
    Scene& s = engine.GetScene();
    SceneObject& parent = s.CreateObject("parent");
    parent.SetPosition({10, 0, 5});
    // With the parent turned and moved, the child's local pose must change for its world pose to
    // stay at (1, 2, 3) with zero yaw.
    parent.SetEulerAngles({0, 90, 0});
    SceneObject& o = s.CreateObject("o");
    o.SetPosition({1, 2, 3});
    o.SetParent(&parent);
    Vec3 p = o.Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(o.EulerAngles().y, 0, 1e-3);
    // The parent has a yaw of 90 degrees, yet this moves it along the world's z axis. The child
    // follows from 3 to 4, which shows the link is live.
    parent.Translate({0, 0, 1});
    EXPECT_NEAR(o.Position().z, 4, 1e-4);
}

TEST(Transform, YawIsReportedInZeroTo360) {
    Engine engine;
    SceneObject& o = engine.GetScene().CreateObject("o");
    // Pairs of the yaw set and the yaw read back: -25 + 360 gives 335, 725 - 720 gives 5, and a
    // full turn reads as 0.
    const float cases[][2] = {{-25, 335}, {25, 25}, {360, 0}, {-180, 180}, {725, 5}};
    for (auto& c : cases) {
        o.SetEulerAngles({0, c[0], 0});
        EXPECT_NEAR(o.EulerAngles().y, c[1], 1e-3) << c[0];
    }
}

}  // namespace
}  // namespace lr
