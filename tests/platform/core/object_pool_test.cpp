// Pools of scene objects: first free member, else a clone made inactive under a staging object.

#include "platform/core/object_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/system/log.h"

namespace lr {
namespace {

class Awakes : public BehaviourOf<Awakes> {
  public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner = &scene().CreateObject("owner");
        original = &scene().CreateTemplate("coin");
        // A position away from the origin makes it visible whether a clone takes it over.
        original->SetPosition({3, 4, 5});
        original->AddComponent<Awakes>();
    }
    Scene& scene() { return engine.GetScene(); }
    /// Takes a member, counting how often the pool asked for a template.
    template <class T>
    T* Take(std::vector<Handle<T>>& members) {
        // The pool calls this only when no member is free, so the count of picks is also the count
        // of templates it needed.
        return pool.Take(members, *owner, [this] {
            ++picks;
            return original;
        });
    }

    Engine engine;
    ObjectPool pool;
    SceneObject* owner = nullptr;
    SceneObject* original = nullptr;
    int picks = 0;
};

TEST_F(ObjectPoolTest, ReusesTheOldestFreeMemberAndClonesOnlyWhenNoneIsFree) {
    std::vector<Handle<SceneObject>> members;
    SceneObject* first = Take(members);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->ActiveSelf()) << "the taker activates it";
    // The clone was made under the staging object and must have left it by the time the taker gets
    // it. Its position is zero, not the template's (3, 4, 5).
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(first->Position(), Vec3{});
    EXPECT_EQ(first->GetComponent<Awakes>()->awakes, 0) << "no lifecycle before activation";
    first->SetActive(true);
    EXPECT_EQ(first->GetComponent<Awakes>()->awakes, 1);

    // The first member is active and so not free, which forces a second clone.
    SceneObject* second = Take(members);
    second->SetActive(true);
    EXPECT_NE(second, first);
    EXPECT_EQ(picks, 2);

    first->SetActive(false);
    second->SetActive(false);
    // Both members are free now, so the choice shows the order: the one that joined the list first
    // is reused.
    EXPECT_EQ(Take(members), first) << "the oldest free member comes first";
    EXPECT_EQ(picks, 2) << "no template is needed while a member is free";
    EXPECT_EQ(members.size(), 2u);
}

TEST_F(ObjectPoolTest, PoolsOfComponentsAndMissingPieces) {
    // The list holds handles to the component, and Take returns the component instead of its
    // object.
    std::vector<Handle<Awakes>> members;
    Awakes* a = Take(members);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(members.size(), 1u);

    // A template without the pooled component gives nothing and stays out of the list.
    std::vector<Handle<Awakes>> others;
    SceneObject& bare = scene().CreateTemplate("bare");
    ScopedLogCapture log;
    EXPECT_EQ(pool.Take(others, *owner, [&] { return &bare; }), nullptr);
    EXPECT_TRUE(others.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
    // A callback that finds no template is allowed, and the taker then gets null.
    EXPECT_EQ(pool.Take(others, *owner, [] { return static_cast<SceneObject*>(nullptr); }),
              nullptr);
}

TEST_F(ObjectPoolTest, OneStagingObjectBeneathTheOwnerMadeAgainWhenDestroyed) {
    std::vector<Handle<SceneObject>> members;
    // Activating each member at once keeps it from being reused, so both takes clone. One child
    // under the owner then means they shared a staging object and the clones moved out.
    Take(members)->SetActive(true);
    Take(members)->SetActive(true);
    ASSERT_EQ(owner->ChildCount(), 1u);
    SceneObject& staging = owner->Child(0);
    EXPECT_EQ(staging.Name(), ObjectPool::kStagingName);
    EXPECT_FALSE(staging.ActiveSelf());

    scene().DestroyImmediate(staging);
    // Both members are still active, so this take has to clone and needs a staging object again.
    // The count stays at one because the new one replaces the old.
    ASSERT_NE(Take(members), nullptr);
    EXPECT_EQ(owner->ChildCount(), 1u);
}

}  // namespace
}  // namespace lr
