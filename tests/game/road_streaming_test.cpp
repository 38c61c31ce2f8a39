// Road streaming: segments, grounds and lamps, segment population, environment rotation.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/system/log.h"
#include "road_scene.h"

namespace lr::test {
namespace {

using RoadStreaming = RoadScene;

// Compares each channel within 1e-4 because blended colours carry rounding error; `what` names the
// moment in a failure message.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

TEST_F(RoadStreaming, FirstFrameLaysSegmentsThenGroundsOverTwoFramesAndAlternatingLamps) {
    Start();
    // Five segments from firstPathNumber plus the one Build placed at the origin, which is entry
    // 0.
    ASSERT_EQ(game->listPathControl.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(game->listPathControl[k]->Object().Position(), (Vec3{0, 0, 40.0f * k}));
    // The position for the next segment, one length past the last one laid at z = 200.
    EXPECT_EQ(game->pathPos, (Vec3{0, 0, 240}));
    // 14 * 2.5 = 35, the same distance from the centre at which the ground pieces are expected
    // below.
    EXPECT_FLOAT_EQ(game->pathXLength, kRoadWidth * 2.5f);
    EXPECT_TRUE(game->listEnvironment[0].listLeftGround.empty());

    Frames(1);  // left grounds, one per laid segment
    // Five rather than six: the segment at the origin was not laid by the game and gets no ground.
    EXPECT_EQ(ActiveCount(game->listEnvironment[0].listLeftGround), 5);
    EXPECT_EQ(ActiveCount(game->listEnvironment[0].listRightGround), 0);
    EXPECT_TRUE(game->listLeftLamp.empty() && game->listRightLamp.empty());

    Frames(1);  // right grounds and the lamps
    const auto& left = game->listEnvironment[0].listLeftGround;
    const auto& right = game->listEnvironment[0].listRightGround;
    ASSERT_EQ(right.size(), 5u);
    ASSERT_EQ(game->listLeftLamp.size(), 3u);
    ASSERT_EQ(game->listRightLamp.size(), 2u);
    for (int k = 0; k < 5; ++k) {
        // k + 1 skips the origin segment, so z runs from 40 to 200.
        const float z = 40.0f * (k + 1);
        EXPECT_EQ(left[k]->Position(), (Vec3{-35, 0, z}));
        EXPECT_EQ(right[k]->Position(), (Vec3{35, 0, z}));
        // Left, right, left, ... starting with the first segment laid.
        SceneObject& lamp = k % 2 == 0 ? *game->listLeftLamp[k / 2] : *game->listRightLamp[k / 2];
        // Lamps stand one unit beyond the ground's centre line. For k = 3 the lamp is
        // listRightLamp[1], at x = 36 and z = 160.
        EXPECT_EQ(lamp.Position(), (Vec3{k % 2 == 0 ? -36.0f : 36.0f, 0, z})) << k;
        EXPECT_TRUE(lamp.ActiveSelf());
    }
}

TEST_F(RoadStreaming, ASegmentLaidLaterGetsItsLeftGroundAfterOneFrameAndItsRightAfterTwo) {
    // No segments are laid at start, so every ground counted below comes from the CreateNextPath
    // calls in the loop.
    firstPathNumber = 0;
    Start();
    for (int k = 0; k < 2; ++k) {
        const float z = 40.0f * (k + 1);
        game->CreateNextPath();
        const auto& left = game->listEnvironment[0].listLeftGround;
        const auto& right = game->listEnvironment[0].listRightGround;
        // Laying a segment places no ground by itself, so the count is still that of the earlier
        // rounds.
        EXPECT_EQ(ActiveCount(left), k);
        Frames(1);
        EXPECT_EQ(ActiveCount(left), k + 1);
        EXPECT_EQ(left.back()->Position().z, z);
        EXPECT_EQ(ActiveCount(right), k);
        Frames(1);
        EXPECT_EQ(ActiveCount(right), k + 1);
        EXPECT_EQ(right.back()->Position().z, z);
    }
}

TEST_F(RoadStreaming, SegmentsLaidInPrepareAreEmptyAndLaterOnesGetExactlyTheirCars) {
    for (int n : {1, 2, 4}) {
        SCOPED_TRACE(n);
        // Equal minimum and maximum pin the car count, and frequencies of 1 make pickups certain
        // wherever a lane is free. The empty pools checked after Start therefore cannot be down to
        // chance.
        tune = [n](GameManager& g) {
            g.minCarOnOnePath = g.maxCarOnOnePath = n;
            g.coinFrequency = g.healthFrequency = 1;
        };
        Start();
        Frames(6);
        EXPECT_TRUE(game->listCarControl.empty());
        EXPECT_TRUE(game->listMoneyPack.empty() && game->listHealthPack.empty());

        game->PlayingGame();
        // Read before CreateNextPath, which puts the new segment here and then moves pathPos on.
        // For a segment at 240, cars must lie between 230 and 237 or between 243 and 250.
        const float z = game->pathPos.z;
        game->CreateNextPath();
        // A segment's objects arrive over several frames, so the wait grows with the number of
        // cars.
        Frames(n + 3);
        std::vector<CarController*> cars = ActiveCars();
        ASSERT_EQ(cars.size(), static_cast<size_t>(n));
        std::set<float> lanes;
        for (CarController* car : cars) {
            Vec3 p = car->Object().Position();
            lanes.insert(p.x);
            EXPECT_NE(std::find(std::begin(kLaneX), std::end(kLaneX), p.x), std::end(kLaneX));
            // A quarter of the 40-unit lane at most, 3 units at least, ahead or behind.
            EXPECT_GE(std::fabs(p.z - z), 3.0f);
            EXPECT_LE(std::fabs(p.z - z), 10.0f);
        }
        // The set drops repeated x values, so equal sizes mean no two cars share a lane.
        EXPECT_EQ(lanes.size(), cars.size());
    }
}

TEST_F(RoadStreaming, CarsAndPickupsOfOneSegmentNeverShareALane) {
    // Inputs for CreateObjects, then the packs expected. Chances are only 0 or 1, so each outcome
    // is certain even if lanes are picked at random.
    struct Case {
        int cars;
        float coin, health;
        int money, healthPacks;
    };
    const Case cases[] = {
        {4, 1, 1, 0, 0},  // every lane taken by a car
        {3, 1, 1, 1, 0},  // the money pack takes the last lane
        {2, 1, 1, 1, 1}, {0, 0, 0, 0, 0},
        {0, 0, 1, 0, 1}, {6, 0, 0, 0, 0},  // more cars than lanes: four are placed
    };
    for (const Case& c : cases) {
        // Packs the inputs into one number for failure messages: 3 cars with both chances at 1
        // reads 311.
        SCOPED_TRACE(c.cars * 100 + c.coin * 10 + c.health);
        firstPathNumber = 0;
        Start();
        // Called directly on the origin segment, so the population rules are tested without
        // starting a run.
        firstPath->GetComponent<PathController>()->CreateObjects(c.cars, c.coin, c.health);
        Frames(8);
        std::vector<float> lanes;
        for (CarController* car : ActiveCars()) lanes.push_back(car->Object().Position().x);
        // Six requested cars still give four, one for each lane.
        EXPECT_EQ(lanes.size(), static_cast<size_t>(std::min(c.cars, 4)));
        for (auto* pool : {&game->listMoneyPack, &game->listHealthPack})
            for (auto& pack : *pool) {
                EXPECT_EQ(pack->Position().y, 1.0f);
                EXPECT_EQ(pack->Position().z, 0.0f);
                lanes.push_back(pack->Position().x);
            }
        EXPECT_EQ(ActiveCount(game->listMoneyPack), c.money);
        EXPECT_EQ(ActiveCount(game->listHealthPack), c.healthPacks);
        // Cars and packs are in one list here, so a pack in a car's lane would make the set
        // smaller. Two cars with both packs must give four distinct values.
        EXPECT_EQ(std::set<float>(lanes.begin(), lanes.end()).size(), lanes.size());
    }
}

TEST_F(RoadStreaming, ARespawnVolumeRetiresASegmentAndStopsItsPopulation) {
    firstPathNumber = 0;
    Start();
    auto* path = firstPath->GetComponent<PathController>();
    path->CreateObjects(4, 1, 1);
    EXPECT_EQ(ActiveCars().size(), 1u);  // the first object comes at once
    SceneObject& respawn = GetScene().CreateObject("Respawn volume");
    respawn.SetTag("Respawn");
    ScopedLogCapture log;
    // Delivers the contact by hand, so the result does not depend on a physics step finding the
    // overlap.
    path->DeliverTriggerEnter(respawn.AddComponent<BoxCollider>());
    EXPECT_FALSE(firstPath->ActiveSelf());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"First segment"});
    Frames(8);
    // Eight frames are enough for a whole segment in the test above, so a count still at 1 shows
    // the pending objects were dropped, while the car already placed stays active.
    EXPECT_EQ(ActiveCars().size(), 1u);
    EXPECT_TRUE(game->listMoneyPack.empty());
}

TEST_F(RoadStreaming, EnvironmentsRotateEverySurvivingTimeAndTheGroundBlendsToTheirColour) {
    tune = [](GameManager& g) {
        g.survivingTime = 2;
        g.groundColorLerpTime = 0.5f;
        g.minCarOnOnePath = g.maxCarOnOnePath = 0;  // nothing to crash into
    };
    // One frame covers 1/30 of the 0.5 s blend, so red goes from 1 to 1 - 0.8 / 30, about 0.973.
    Start();
    // The first-frame blend towards environment 0 writes its first colour at once.
    ExpectColor(groundMaterial->color, Lerp(Color::White(), kEnvironmentColors[0], kDt / 0.5f),
                "first frame");
    // With the first frame this makes 31 frames, about 0.517 s, just past the end of the blend.
    Frames(30);
    ExpectColor(groundMaterial->color, kEnvironmentColors[0], "environment 0");

    game->PlayingGame();
    std::vector<int> indices{game->environmentIndex};
    std::vector<int> scoresAtChange;
    // Three changes two seconds apart need about 6 s; the 600-frame limit ends the loop if the
    // rotation stalls.
    for (int frame = 0; frame < 60 * 10 && indices.size() < 4; ++frame) {
        Frames(1);
        if (game->environmentIndex != indices.back()) {
            indices.push_back(game->environmentIndex);
            // Taken before the extra frames below, so it is the score at the moment of the change.
            scoresAtChange.push_back(score->Score());
            // Long enough to finish the blend, yet far short of the 2 s to the next change, so no
            // rotation is skipped.
            Frames(31);
            ExpectColor(groundMaterial->color, kEnvironmentColors[game->environmentIndex],
                        "after a blend");
            // New ground pieces come from the current environment's pool.
            game->CreateNextPath();
            Frames(1);
            EXPECT_EQ(
                game->listEnvironment[game->environmentIndex].listLeftGround.back()->Name(),
                game->listEnvironmentTemplate[game->environmentIndex].listLeftGround[0]->Name());
        }
    }
    // The last entry shows the index wrapping from 2 back to 0.
    EXPECT_EQ(indices, (std::vector{0, 1, 2, 0}));
    EXPECT_EQ(scoresAtChange, (std::vector{2, 4, 6}));
    EXPECT_EQ(game->previousScore, 6);
}

}  // namespace
}  // namespace lr::test
