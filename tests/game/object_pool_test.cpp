// The controller's pools: first-fit reuse, growth by one, the burning effect's hand-over, the
// money burst's lifetime, template choice.

#include <gtest/gtest.h>

#include <set>

#include "road_scene.h"

namespace lr::test {
namespace {

using ObjectPool = RoadScene;

TEST_F(ObjectPool, GrowsByOneCloneWhenFullAndReusesTheOldestFreeMember) {
    firstPathNumber = 0;
    Start();
    auto& pool = game->listMoneyPack;
    // The three packs stand at z 0, 10 and 20, so a position tells which pool member was used.
    for (int i = 0; i < 3; ++i) game->CreateMoneyPack({0, 1, 10.0f * i});
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(ActiveCount(pool), 3);
    EXPECT_EQ(pool[2]->Position(), (Vec3{0, 1, 20}));
    EXPECT_EQ(pool[2]->Parent(), nullptr);

    // The middle member is freed, so the next request must find it between two busy ones and move
    // it instead of adding a fourth.
    SceneObject* second = pool[1].Get();
    second->SetActive(false);
    game->CreateMoneyPack({5, 1, 5});
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(second->Position(), (Vec3{5, 1, 5}));

    game->CreateMoneyPack({0, 1, 40});
    ASSERT_EQ(pool.size(), 4u);
    EXPECT_EQ(pool.back()->Position(), (Vec3{0, 1, 40}));

    // The later member is freed first on purpose: the search goes by place in the list, not by
    // time of release, so index 0 is taken and index 2 stays free.
    pool[2]->SetActive(false);
    pool[0]->SetActive(false);
    game->CreateMoneyPack({0, 1, 50});
    EXPECT_EQ(pool[0]->Position(), (Vec3{0, 1, 50}));
    EXPECT_FALSE(pool[2]->ActiveSelf());
}

TEST_F(ObjectPool, TheScenesFirstSegmentLeadsTheSegmentPoolAndIsReusedFirst) {
    firstPathNumber = 2;
    Start();
    // The scene's own segment plus the two extra ones.
    ASSERT_EQ(game->listPathControl.size(), 3u);
    EXPECT_EQ(&game->listPathControl[0]->Object(), firstPath);
    // Clones point at their own lane anchors, not at the template's.
    PathController& clone = *Path(game->listPathControl[1]);
    for (auto& anchor : clone.paths) EXPECT_EQ(anchor->Parent(), &clone.Object());

    firstPath->SetActive(false);
    game->CreateNextPath();
    EXPECT_EQ(game->listPathControl.size(), 3u);
    EXPECT_TRUE(firstPath->ActiveSelf());
    // Reuse must also move the segment to the end of the road, not just switch it back on.
    EXPECT_EQ(firstPath->Position(), (Vec3{0, 0, 120}));
}

TEST_F(ObjectPool, ABurningEffectOnARetiredCarGoesToTheNextHitCar) {
    firstPathNumber = 0;
    Start();
    game->CreateCar({1.75f, 0, 100});
    game->CreateCar({-1.75f, 0, 100});
    ASSERT_EQ(game->listCarControl.size(), 2u);
    CarController& a = *Car(game->listCarControl[0]);
    CarController& b = *Car(game->listCarControl[1]);
    Frames(1);

    // The contact is handed straight to the car, so the test does not depend on the cars meeting
    // in the physics.
    a.DeliverTriggerEnter(PlayerCollider());
    // 10 frames are 0.167 s, just past the flash.
    Frames(10);  // white flash of 0.15 s, then the fire
    ASSERT_EQ(game->listCarBurningParticle.size(), 1u);
    ParticleEffect& fire = *game->listCarBurningParticle[0];
    EXPECT_EQ(fire.Object().Parent(), &a.Object());
    EXPECT_TRUE(fire.IsPlaying());

    // Retired by deactivation (as the recycler does): the fire is free, still on the car.
    a.Object().SetActive(false);
    // The effect counts as free because its parent is inactive, though nobody switched the effect
    // itself off; a pool that looked only at the effect's own flag would miss it.
    EXPECT_FALSE(fire.Object().ActiveInHierarchy());
    b.DeliverTriggerEnter(PlayerCollider());
    Frames(10);
    EXPECT_EQ(game->listCarBurningParticle.size(), 1u);
    EXPECT_EQ(fire.Object().Parent(), &b.Object());
    EXPECT_EQ(a.Object().ChildCount(), 0u);

    // B retired, then taken again: it comes back as new, its fire handed back to the pool.
    b.Object().SetActive(false);
    // A comes first in the list and would otherwise be chosen before B.
    a.Object().SetActive(true);  // keep A busy so that B is the free one
    game->CreateCar({0, 0, 200});
    EXPECT_EQ(game->listCarControl.size(), 2u);
    EXPECT_TRUE(b.Object().ActiveSelf());
    EXPECT_EQ(b.Object().ChildCount(), 0u);
    EXPECT_FALSE(fire.Object().ActiveInHierarchy());
    EXPECT_EQ(fire.Object().Parent(), nullptr);
}

TEST_F(ObjectPool, AMoneyBurstStaysInUseForItsLifetime) {
    firstPathNumber = 0;
    Start();
    game->PlayMoneyExplodeParticle({0, 2, 10});
    game->PlayMoneyExplodeParticle({0, 2, 20});
    auto& pool = game->listMoneyExplodeParticle;
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[1]->Object().Position(), (Vec3{0, 2, 20}));
    // 29 frames are 0.483 s and both bursts are still in use; two more pass the lifetime and free
    // them.
    Frames(29);  // lifetime 0.5 s
    EXPECT_EQ(ActiveCount(pool), 2);
    Frames(2);
    EXPECT_EQ(ActiveCount(pool), 0);
    // Both members are free, so the first is reused and the pool stays at two.
    game->PlayMoneyExplodeParticle({0, 2, 30});
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[0]->Object().Position(), (Vec3{0, 2, 30}));
}

TEST_F(ObjectPool, CarsClonedWithinOneMillisecondShareTheirTemplate) {
    firstPathNumber = 0;
    tune = [this](GameManager& g) {
        // Adds a second template next to CarA, since with only one there would be no choice to
        // observe. The hook has to be set before Start.
        g.carTemplates.emplace_back(&MakeCarTemplate(GetScene(), "CarB"));
    };
    Start();
    std::set<std::string> sameTick, laterTicks;
    // The test clock stands still through these six calls, so they all get the same template.
    for (int i = 0; i < 6; ++i) game->CreateCar({0, 0, 100.0f + 10 * i});
    for (auto& car : game->listCarControl) sameTick.insert(car->Object().Name());
    for (int i = 0; i < 16; ++i) {
        // Moving the clock before each car lets the choice change; over 16 cars both templates
        // must turn up.
        clock.Advance(7);
        game->CreateCar({0, 0, 200.0f + 10 * i});
        // No car is ever deactivated here, so each call grows the pool and the newest car is at
        // the back.
        laterTicks.insert(game->listCarControl.back()->Object().Name());
    }
    EXPECT_EQ(sameTick.size(), 1u);
    EXPECT_EQ(laterTicks, (std::set<std::string>{"CarA", "CarB"}));
}

}  // namespace
}  // namespace lr::test
