// The recycler and the follow camera: distance keeping along Z, retiring passed objects.

#include <gtest/gtest.h>

#include <vector>

#include "road_scene.h"

namespace lr::test {
namespace {

using Recycler = RoadScene;

int ActiveSegments(const GameManager& game) {
    int n = 0;
    for (auto& p : game.listPathControl) n += p && p->Object().ActiveSelf();
    return n;
}

TEST_F(Recycler, RetiresWholeParentsAndLaysOneSegmentPerRetiredSegment) {
    Start();
    SceneObject& segment = game->listPathControl[1]->Object();
    Collider& road = *segment.Child(0).GetComponent<Collider>();
    Collider& wall = *segment.FindChild("RightWall")->GetComponent<Collider>();
    const int laid = game->SegmentsLaid();

    recycler->DeliverTriggerEnter(road);
    EXPECT_FALSE(segment.ActiveSelf());
    EXPECT_TRUE(segment.Child(0).ActiveSelf());  // the parent goes, not the child
    EXPECT_EQ(game->SegmentsLaid(), laid + 1);
    recycler->DeliverTriggerEnter(wall);  // a second volume of the same segment
    EXPECT_EQ(game->SegmentsLaid(), laid + 1);

    // A top-level object with its own volume goes alone, and lays nothing.
    game->CreateCar({0, 0, 100});
    SceneObject& car = game->listCarControl[0]->Object();
    recycler->DeliverTriggerEnter(*car.GetComponent<Collider>());
    EXPECT_FALSE(car.ActiveSelf());
    // Scenery made of child volumes goes as a whole, without a new segment.
    SceneObject& fence = GetScene().CreateObject("Fence");
    SceneObject& post = GetScene().CreateObject("Post", &fence);
    Collider& postVolume = post.AddComponent<BoxCollider>();
    recycler->DeliverTriggerEnter(postVolume);
    EXPECT_FALSE(fence.ActiveSelf());
    EXPECT_TRUE(post.ActiveSelf());
    EXPECT_EQ(game->SegmentsLaid(), laid + 1);
    EXPECT_EQ(recycler->currentObject.Get(), &fence);
}

TEST_F(Recycler, KeepsTheRoadAheadAtAConstantLengthWhileTheCarDrives) {
    tune = [](GameManager& g) { g.minCarOnOnePath = g.maxCarOnOnePath = 0; };
    Start();
    game->PlayingGame();
    const int laid = game->SegmentsLaid();
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        ASSERT_EQ(ActiveSegments(*game), 6) << "frame " << i;
        EXPECT_NEAR(recycler->Object().Position().z - player->Object().Position().z, -35, 1e-3);
    }
    // About 220 units driven: the segments behind the recycler were retired and relaid ahead.
    EXPECT_GE(game->SegmentsLaid() - laid, 4);
    EXPECT_EQ(game->listPathControl.size(), 7u);
    EXPECT_GT(game->pathPos.z - player->Object().Position().z, 160);
}

TEST_F(Recycler, RetiresEveryThinObjectItPassedAtTopSpeedDownToTwentyFramesPerSecond) {
    for (int fps : {60, 30, 20}) {
        SCOPED_TRACE(::testing::Message() << fps << " fps");
        tune = [](GameManager& g) { g.minCarOnOnePath = g.maxCarOnOnePath = 0; };
        Start();
        player->minMovingSpeed = player->maxMovingSpeed = 80;  // 4 units a frame at 20 fps
        const Vec3 frontFace = recycler->Object().GetComponent<BoxCollider>()->WorldBounds().Max();
        // Lamp-like posts, 0.6 deep, every 1.3 units ahead of the recycler.
        std::vector<SceneObject*> posts;
        for (float z = frontFace.z + 1; z < frontFace.z + 150; z += 1.3f) {
            SceneObject& post = GetScene().CreateObject("Post");
            post.SetPosition({9, 3, z});
            post.AddComponent<BoxCollider>(Vec3{0.6f, 6, 0.6f});
            posts.push_back(&post);
        }
        game->PlayingGame();
        const float dt = 1.0f / static_cast<float>(fps);
        while (recycler->Object().Position().z < frontFace.z + 155) engine->Frame(dt);
        int left = 0;
        for (SceneObject* post : posts) left += post->ActiveSelf();
        EXPECT_EQ(left, 0) << "of " << posts.size();
        // The front face did not move ahead of where the recycler stands.
        BoxCollider& box = *recycler->Object().GetComponent<BoxCollider>();
        EXPECT_NEAR(box.WorldBounds().Max().z - recycler->Object().Position().z,
                    frontFace.z - (-35.0f), 1e-3);
        EXPECT_GE(box.Size().z, 80 * dt);
    }
}

TEST_F(Recycler, TheCameraAndTheRecyclerStandStillUnlessPlaying) {
    Start();
    const Vec3 camera = cameraObject->Position();
    const Vec3 bin = recycler->Object().Position();
    player->Object().SetPosition({0, 0, 30});
    Frames(30);
    EXPECT_EQ(cameraObject->Position(), camera);
    EXPECT_EQ(recycler->Object().Position(), bin);

    game->PlayingGame();
    Frames(1);
    // The car was moved 30 ahead: both close the gap along Z only.
    EXPECT_NEAR(recycler->Object().Position().z, player->Object().Position().z - 35, 1e-3);
    EXPECT_GT(cameraObject->Position().z, camera.z);
    Frames(120);
    // Following a car at 40 units/s, the spring trails by about speed x smoothing time.
    const float gap = cameraObject->Position().z - player->Object().Position().z;
    EXPECT_LT(gap, -12.0f);
    EXPECT_GT(gap, -12.0f - 40 * 0.15f - 0.5f);
    EXPECT_EQ(cameraObject->Position().x, camera.x);
    EXPECT_EQ(cameraObject->Position().y, camera.y);

    game->Revive();
    const Vec3 stopped = cameraObject->Position();
    player->Object().SetPosition(player->Object().Position() + Vec3{0, 0, 50});
    Frames(30);
    EXPECT_EQ(cameraObject->Position(), stopped);

    // Closer than the measured distance (the car went back): still a step forward.
    game->SetContinueGame();
    const float z = recycler->Object().Position().z;
    player->Object().SetPosition({0, 0, z + 5});
    Frames(1);
    EXPECT_GT(recycler->Object().Position().z, z);
}

TEST(SmoothDamp, ApproachesWithoutOvershoot) {
    Vec3 velocity;
    Vec3 p{0, 2, 0};
    const Vec3 target{0, 2, 10};
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        p = CameraController::SmoothDamp(p, target, velocity, 0.15f, kDt);
        EXPECT_GE(p.z, last);
        EXPECT_LE(p.z, 10.0f);
        EXPECT_EQ(p.y, 2.0f);
        last = p.z;
    }
    EXPECT_NEAR(p.z, 10, 1e-3);
    // A step much longer than the smoothing time all but lands on the target.
    velocity = {};
    EXPECT_NEAR(CameraController::SmoothDamp({0, 0, 0}, target, velocity, 0.01f, 1.0f).z, 10, 1e-2);
}

}  // namespace
}  // namespace lr::test
