// The gameplay scene as built by the content: the road segment's measurements, what every
// template carries for the behaviours that use it, and the scene running headless.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/effects/crash_effects.h"
#include "content/models/car_catalogue.h"
#include "content/models/road_layout.h"
#include "content/scenes.h"
#include "content/sounds/game_sounds.h"
#include "content/sounds/sound_loader.h"
#include "content/tuning.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/trail.h"
#include "platform/storage/preference_store.h"
#include "platform/system/paths.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "road/camera_controller.h"
#include "road/car_controller.h"
#include "road/item_controller.h"
#include "road/object_reseter.h"
#include "road/path_controller.h"
#include "screens/run_feedback_controller.h"
#include "services/character_info.h"
#include "services/character_manager.h"
#include "services/services_manager.h"
#include "services/sound_manager.h"

namespace lr {
namespace {

using namespace road_layout;
constexpr float kDt = 1.0f / 60.0f;

class ContentScene : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("lanerush-content-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        SetCacheDirectory(dir_ / "cache");
        prefs_ = std::make_unique<PreferenceStore>(dir_ / "preferences.json");
        PreferenceStore::Override(prefs_.get());
        GameManager::isRestart = false;
        engine_ = std::make_unique<Engine>();
        engine_->AddSystem(physics_);
        RegisterScenes(*engine_, {});
        ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
        gm_ = GameManager::Instance.Get();
        ASSERT_NE(gm_, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        PreferenceStore::Override(nullptr);
        prefs_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine_->Frame(kDt);
    }
    Scene& GetScene() { return engine_->GetScene(); }

    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> prefs_;
    PhysicsSystem physics_;
    std::unique_ptr<Engine> engine_;
    GameManager* gm_ = nullptr;
};

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

TEST_F(ContentScene, RoadSegmentIsFortyLongWithFourLanesAnchoredAtTheirCentres) {
    SceneObject& segment = *gm_->firstPath.Get();
    EXPECT_TRUE(segment.CompareTag("Finish"));
    Renderer* road = segment.Child(0).GetComponent<Renderer>();
    ASSERT_NE(road, nullptr);
    Bounds bounds = road->WorldBounds();
    EXPECT_TRUE(Near(bounds.Size().z, 40.0f));
    EXPECT_TRUE(Near(bounds.Size().x * 2.5f, kGroundOffset));

    PathController* path = segment.GetComponent<PathController>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->paths.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SceneObject* anchor = path->paths[i].Get();
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->Parent(), &segment) << "anchors point into the segment itself";
        Vec3 p = anchor->Position();
        EXPECT_TRUE(Near(p.x, -7.0f + 3.5f * (static_cast<float>(i) + 0.5f))) << i;
        EXPECT_TRUE(Near(p.z, 20.0f)) << i;
        if (i > 0) {
            EXPECT_TRUE(Near(p.x - path->paths[i - 1]->Position().x, 3.5f));
        }
    }
    Renderer* lane = path->paths[0]->GetComponent<Renderer>();
    ASSERT_NE(lane, nullptr);
    EXPECT_TRUE(Near(lane->WorldBounds().Size().z, 40.0f));

    // Both walls run the length of the segment, one on each side of the lanes.
    for (const char* tag : {"LeftWall", "RightWall"}) {
        SCOPED_TRACE(tag);
        SceneObject* wall = nullptr;
        for (SceneObject* child : segment.Children())
            if (child->CompareTag(tag)) wall = child;
        ASSERT_NE(wall, nullptr);
        auto* box = wall->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger());
        Bounds b = box->WorldBounds();
        EXPECT_TRUE(Near(b.Size().z, 40.0f));
        float inner = tag[0] == 'L' ? b.center.x + b.extents.x : b.center.x - b.extents.x;
        EXPECT_GT(std::fabs(inner), kLanesHalfWidth);
        EXPECT_LT(std::fabs(inner), kLanesHalfWidth + 1.5f);
    }
}

// What each behaviour reads from the objects it is given.
struct Needs {
    const char* what;
    SceneObject* object;
    const char* tag = nullptr;
    bool renderer = true;
    bool boxTrigger = false;        // a BoxCollider trigger on the object itself
    bool meshTriggerBody = false;   // MeshCollider trigger + kinematic RigidBody with mass
    bool rootCollider = false;      // any collider on the root (the recycler retires it)
    bool noChildColliders = false;  // colliders only on the root (effects may hang below)
};

void Check(const Needs& n) {
    SCOPED_TRACE(n.what);
    ASSERT_NE(n.object, nullptr);
    if (n.tag) {
        EXPECT_TRUE(n.object->CompareTag(n.tag));
    }
    if (n.renderer) {
        EXPECT_NE(n.object->GetComponent<Renderer>(), nullptr);
        auto* holder = n.object->GetComponent<MeshHolder>();
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->SharedMesh());
        EXPECT_GT(holder->SharedMesh()->TriangleCount(), 0u);
    }
    if (n.boxTrigger) {
        auto* box = n.object->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger());
    }
    if (n.meshTriggerBody) {
        auto* mesh = n.object->GetComponent<MeshCollider>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->IsTrigger());
        EXPECT_TRUE(mesh->SharedMesh());
        auto* body = n.object->GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_GT(body->Mass(), 0.0f);
    }
    if (n.rootCollider) {
        EXPECT_NE(n.object->GetComponent<Collider>(), nullptr);
    }
    if (n.noChildColliders) {
        for (SceneObject* child : n.object->Children())
            EXPECT_EQ(child->GetComponentInChildren<Collider>(true), nullptr) << child->Name();
    }
}

TEST_F(ContentScene, EveryTemplateCarriesWhatItsBehaviourNeeds) {
    std::vector<Needs> table = {
        {"left lamp", gm_->leftLampTemplate.Get(), nullptr, true, true, false, true},
        {"right lamp", gm_->rightLampTemplate.Get(), nullptr, true, true, false, true},
        {"money pack", gm_->moneyPackTemplate.Get(), nullptr, true, true},
        {"health pack", gm_->healthPackTemplate.Get(), nullptr, true, true},
    };
    for (const auto& car : gm_->carTemplates)
        table.push_back({"traffic car", car.Get(), "NPCcar", true, false, true, true, true});
    for (const EnvironmentData& env : gm_->listEnvironmentTemplate)
        for (const auto* side : {&env.listLeftGround, &env.listRightGround})
            for (const auto& ground : *side)
                table.push_back({"ground piece", ground.Get(), nullptr, false, false, false, true});
    SceneObject* player = &PlayerController::Instance->Object();
    table.push_back({"player car", player, "Player", true, false, true});
    for (const Needs& n : table) Check(n);

    EXPECT_GE(gm_->carTemplates.size(), 5u);
    EXPECT_EQ(gm_->moneyPackTemplate->GetComponent<ItemController>()->itemType,
              ItemType::MoneyPack);
    EXPECT_EQ(gm_->healthPackTemplate->GetComponent<ItemController>()->itemType,
              ItemType::HealthPack);
    for (const auto& car : gm_->carTemplates) {
        EXPECT_NE(car->GetComponent<CarController>(), nullptr);
        // Drawn plainer from afar, a mesh of its own (the near one keeps its wheels).
        const MeshHolder* holder = car->GetComponent<MeshHolder>();
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->FarMesh());
        EXPECT_NE(holder->FarMesh(), holder->SharedMesh());
        EXPECT_LT(holder->FarMesh()->TriangleCount(), holder->SharedMesh()->TriangleCount());
        EXPECT_EQ(holder->FarDistance(), tuning::kCarFarDistance);
    }
    EXPECT_NE(gm_->pathTemplate.Get(), nullptr);
    EXPECT_TRUE(gm_->pathTemplate->IsTemplate());
    EXPECT_NE(gm_->carBurningParticleTemplate.Get(), nullptr);
    EXPECT_NE(gm_->moneyExplodeParticleTemplate.Get(), nullptr);

    // At least three environments, each with its own ground colour and grounds on both sides
    // drawn with the one shared ground material.
    ASSERT_GE(gm_->listEnvironmentTemplate.size(), 3u);
    ASSERT_TRUE(gm_->groundMaterial);
    for (size_t i = 0; i < gm_->listEnvironmentTemplate.size(); ++i) {
        const EnvironmentData& env = gm_->listEnvironmentTemplate[i];
        EXPECT_FALSE(env.listLeftGround.empty());
        EXPECT_FALSE(env.listRightGround.empty());
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(env.groundColor, gm_->listEnvironmentTemplate[j].groundColor);
        std::vector<Renderer*> renderers;
        env.listLeftGround.front()->GetComponentsInChildren(renderers, true);
        bool shared = false;
        for (Renderer* r : renderers) shared |= r->SharedMaterial() == gm_->groundMaterial;
        EXPECT_TRUE(shared) << "environment " << i;
    }
}

TEST_F(ContentScene, ATrafficCarBurstsAtEveryHitAndHandsBackOnlyItsFire) {
    // The impact burst is the car's own child; taking the car again hands back the fire that a
    // hit attached beside it, and keeps the burst for the next hit.
    gm_->PlayingGame();
    Step(70);
    SceneObject& player = PlayerController::Instance->Object();
    Collider& playerCollider = *player.GetComponent<MeshCollider>();
    const Vec3 at = player.Position() + Vec3{4, 0, 3};
    gm_->CreateCar(at);
    CarController* car = nullptr;
    for (const auto& member : gm_->listCarControl) {
        auto* c = static_cast<CarController*>(member.Get());
        // It drives off at once: the player is near.
        if (c && c->Object().ActiveInHierarchy() && Distance(c->Object().Position(), at) < 0.5f)
            car = c;
    }
    ASSERT_NE(car, nullptr);
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        Step(1);
        car->DeliverTriggerEnter(playerCollider);
        SceneObject* burst = car->Object().FindChild(kImpactBurstName);
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->GetComponent<ParticleEffect>()->IsPlaying());
        Step(20);
        ASSERT_EQ(car->Object().ChildCount(), 2u);  // the burst and the fire
        SceneObject* fire = &car->Object().Child(1);
        ASSERT_NE(fire->Name(), kImpactBurstName);

        car->Object().SetActive(false);
        car->Object().SetActive(true);
        EXPECT_EQ(car->Object().FindChild(kImpactBurstName), burst);
        EXPECT_EQ(fire->Parent(), nullptr);
        EXPECT_FALSE(fire->ActiveSelf());
    }
}

// The flash of a hit starts where the two cars meet, the hit car's rear for a car caught up
// with, so drawn nearer the camera it stands clear of the body of every car there is; from a
// bus's centre it stayed inside the bus.
TEST_F(ContentScene, TheImpactFlashStartsAtTheHitCarsRearAndShowsInFrontOfIt) {
    gm_->PlayingGame();
    Step(70);
    SceneObject& player = PlayerController::Instance->Object();
    Collider& playerCollider = *player.GetComponent<MeshCollider>();
    Camera* camera = Camera::Main(GetScene());
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(gm_->carTemplates.size(), 5u);
    for (const Handle<SceneObject>& tmpl : gm_->carTemplates) {
        SCOPED_TRACE(tmpl->Name());
        SceneObject& object = GetScene().Instantiate(*tmpl);
        auto* car = object.GetComponent<CarController>();
        ASSERT_NE(car, nullptr);
        const float length = object.GetComponent<MeshCollider>()->WorldBounds().Size().z;
        object.SetPosition(player.Position() + Vec3{0.4f, 0, 2.4f + length * 0.5f});
        Step(1);
        const Bounds body = object.GetComponent<MeshCollider>()->WorldBounds();
        car->DeliverTriggerEnter(playerCollider);
        SceneObject* burst = object.FindChild(kImpactBurstName);
        ASSERT_NE(burst, nullptr);
        auto* flash = burst->GetComponent<ParticleEffect>();
        ASSERT_TRUE(flash->IsPlaying());
        const Vec3 at = burst->Position();
        EXPECT_NEAR(at.z, body.Min().z, 1e-3f);
        EXPECT_NEAR(at.x, player.Position().x, 1e-3f);
        const Vec3 toCamera = (camera->EyePosition() - at).Normalized();
        const Vec3 drawn = at + toCamera * flash->settings.towardCamera;
        const Vec3 lo = body.Min(), hi = body.Max();
        const bool inside = drawn.x > lo.x && drawn.x < hi.x && drawn.y > lo.y && drawn.y < hi.y &&
                            drawn.z > lo.z && drawn.z < hi.z;
        EXPECT_FALSE(inside);
        object.SetActive(false);
        Step(1);
    }
}

// The speed readout follows the car in play and reads 0 once the wreck stands behind the
// revive offer (it kept the last speed of the run).
TEST_F(ContentScene, TheSpeedReadoutDropsToZeroWhenTheCarCrashes) {
    Step(2);  // the home screen
    gm_->PlayingGame();
    Step(90);
    auto* feedback = GetScene().FindComponent<RunFeedbackController>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->speedTxt);
    const int kmh = static_cast<int>(std::lround(PlayerController::Instance->MovingSpeed() * 3.6f));
    EXPECT_GT(kmh, 0);
    ASSERT_EQ(gm_->GameState(), GameState::Playing);
    EXPECT_EQ(feedback->speedTxt->text, std::to_string(kmh) + " km/h");
    PlayerController::Instance->TakeDamage(1000);
    Step(2);
    ASSERT_NE(gm_->GameState(), GameState::Playing);
    EXPECT_EQ(feedback->speedTxt->text, "0 km/h");
}

TEST_F(ContentScene, PlayerCameraRecyclerAndRespawnStandWhereTheBehavioursExpect) {
    PlayerController* player = PlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    for (const auto* ref : {&player->leftTrailTrans, &player->rightTrailTrans}) {
        ASSERT_TRUE(*ref);
        EXPECT_EQ((*ref)->Parent(), &player->Object());
    }
    for (const auto* ref : {&player->starEffect, &player->auraEffect, &player->carBurningEffect}) {
        ASSERT_TRUE(*ref);
        EXPECT_NE((*ref)->GetComponentInChildren<ParticleEffect>(true), nullptr);
    }
    ASSERT_TRUE(player->trailTemplate);
    EXPECT_TRUE(player->trailTemplate->IsTemplate());
    EXPECT_NE(player->trailTemplate->GetComponentInChildren<Trail>(true), nullptr);

    Vec3 car = player->Object().Position();
    Camera* camera = Camera::Main(GetScene());
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Object().CompareTag("MainCamera"));
    EXPECT_NE(camera->Object().GetComponent<CameraController>(), nullptr);
    EXPECT_LT(camera->Object().Position().z, car.z);
    EXPECT_GT(camera->Object().Position().y, car.y + 2.0f);
    // The car is in view, in the lower half of the screen.
    Vec3 seen = camera->WorldToViewportPoint(car);
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_NEAR(seen.x, 0.5f, 0.05f);
    EXPECT_GT(seen.y, 0.05f);
    EXPECT_LT(seen.y, 0.5f);

    ObjectReseter* recycler = GetScene().FindComponent<ObjectReseter>();
    ASSERT_NE(recycler, nullptr);
    auto* volume = recycler->Object().GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsTrigger());
    ASSERT_NE(recycler->Object().GetComponent<RigidBody>(), nullptr);
    EXPECT_TRUE(recycler->Object().GetComponent<RigidBody>()->IsKinematic());
    // Far enough behind that a segment it touches lies wholly behind the camera.
    float behind = car.z - recycler->Object().Position().z;
    EXPECT_GE(behind, kSegmentLength + (car.z - camera->Object().Position().z));

    SceneObject* respawn = GetScene().FindWithTag("Respawn");
    ASSERT_NE(respawn, nullptr);
    auto* respawnBox = respawn->GetComponent<BoxCollider>();
    ASSERT_NE(respawnBox, nullptr);
    EXPECT_TRUE(respawnBox->IsTrigger());
    Bounds a = volume->WorldBounds(), b = respawnBox->WorldBounds();
    bool overlap = std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
                   std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y &&
                   std::fabs(a.center.z - b.center.z) <= a.extents.z + b.extents.z;
    EXPECT_FALSE(overlap) << "the recycler would retire the Respawn volume";
}

TEST_F(ContentScene, ServicesAreBuiltOnceAndSurviveReloads) {
    ServicesManager* registry = ServicesManager::Instance.Get();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(registry->CharacterManager(), nullptr);
    EXPECT_EQ(registry->CharacterManager()->Count(), static_cast<int>(PlayerCatalogue().size()));
    SoundManager* sound = registry->SoundManager();
    ASSERT_NE(sound, nullptr);
    // The effects are rendered in the background and there within the first frames (the
    // first frame on screen does not wait for them), or as soon as one is played; the music
    // is rendered after them and arrives a few frames later, the same loop as rendered on the
    // spot.
    sound->PlaySound(sound->coin);
    EXPECT_TRUE(sound->coin.clip);
    Step(SoundLoader::kEffectsLatestFrame);
    for (const Sound* s : {&sound->button, &sound->coin, &sound->healing, &sound->hitCar,
                           &sound->rewarded, &sound->unlock, &sound->tick})
        EXPECT_TRUE(s->clip);
    Step(SoundLoader::kLatestFrame);
    ASSERT_TRUE(sound->background.clip);
    AudioClipRef whole = BuildBackgroundMusic();
    EXPECT_EQ(sound->background.clip->samples, whole->samples);

    // The screens' painted pictures are kept with the services: a reload (every restart) uses
    // the same ones instead of painting them again.
    auto playBody = [&]() -> TextureRef {
        SceneObject* play = GetScene().Find("PlayBtn");
        SceneObject* body = play ? play->FindChild("Body") : nullptr;
        UiImage* image = body ? body->GetComponent<UiImage>() : nullptr;
        return image ? image->sprite : nullptr;
    };
    TextureRef painted = playBody();
    ASSERT_TRUE(painted);

    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    size_t objects = GetScene().ObjectCount();
    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    EXPECT_EQ(playBody(), painted);
    EXPECT_EQ(ServicesManager::Instance.Get(), registry);
    EXPECT_EQ(GetScene().ObjectCount(), objects) << "a reload must not pile up templates";
    for (int i = 0; i < registry->CharacterManager()->Count(); ++i)
        EXPECT_NE(registry->CharacterManager()->Info(i), nullptr) << i;
}

// A reload (every restart) builds the scene from the meshes of the first build, and new
// materials: a run's changes to them (the ground's colour) do not carry over. The meshes go
// with the engine.
TEST_F(ContentScene, ReloadsShareTheMeshesAndStartFromNewMaterials) {
    auto roadMesh = [&]() -> MeshRef {
        SceneObject* first = GetScene().Find("FirstPath");
        MeshHolder* holder =
            first && first->ChildCount() > 0 ? first->Child(0).GetComponent<MeshHolder>() : nullptr;
        return holder ? holder->SharedMesh() : nullptr;
    };
    MeshRef road = roadMesh();
    ASSERT_TRUE(road);
    ASSERT_TRUE(gm_->groundMaterial);
    MaterialRef ground = gm_->groundMaterial;
    const Color startColour = ground->color;
    ground->color = Color::Magenta();

    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    GameManager* reloaded = GameManager::Instance.Get();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(roadMesh(), road);
    ASSERT_TRUE(reloaded->groundMaterial);
    EXPECT_NE(reloaded->groundMaterial, ground);
    EXPECT_EQ(reloaded->groundMaterial->color, startColour);

    std::weak_ptr<Mesh> old = road;
    road.reset();
    ground.reset();
    engine_ = std::make_unique<Engine>();
    EXPECT_TRUE(old.expired());
    engine_->AddSystem(physics_);
    RegisterScenes(*engine_, {});
    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    gm_ = GameManager::Instance.Get();
    EXPECT_TRUE(roadMesh());
}

TEST_F(ContentScene, RunStreamsTheRoadAndRetiresWhatThePlayerPassed) {
    Step(3);
    EXPECT_EQ(gm_->GameState(), GameState::Prepare);
    EXPECT_EQ(gm_->SegmentsLaid(), tuning::kFirstPathNumber);
    SceneObject* first = gm_->firstPath.Get();
    gm_->PlayingGame();
    Step(8 * 60);
    // The first segment was passed, retired and taken again from the pool for the road ahead;
    // the pool stays as small as the stretch of road in play.
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->Position().z, 2 * kSegmentLength);
    EXPECT_LE(gm_->listPathControl.size(), static_cast<size_t>(tuning::kFirstPathNumber + 3));
    // About 8 s at 40 units/s: every retired segment was replaced by one ahead.
    EXPECT_GT(gm_->SegmentsLaid(), tuning::kFirstPathNumber + 5);
    Vec3 car = PlayerController::Instance->Object().Position();
    EXPECT_GT(gm_->pathPos.z - car.z, 150.0f) << "road still reaches past the fog";
    EXPECT_GT(gm_->listCarControl.size(), 0u);
}

TEST_F(ContentScene, CameraFramesBothRailsAndTheCarAtEitherWallOnEveryScreenShape) {
    gm_->PlayingGame();
    Step(90);  // up to speed, so the follow lags as it does in play
    PlayerController& player = *PlayerController::Instance.Get();
    Camera& camera = *Camera::Main(GetScene());
    Bounds car = player.Object().GetComponent<Renderer>()->WorldBounds();
    struct Case {
        const char* shape;
        Vec2 size;
    };
    const Case cases[] = {{"9:21", {540, 1260}}, {"9:16", {720, 1280}}, {"3:4", {768, 1024}},
                          {"1:1", {900, 900}},   {"16:9", {1280, 720}}, {"21:9", {1680, 720}}};
    float portraitDolly = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        engine_->SetScreenSize(c.size);
        Step(1);
        car.center.z = player.Object().Position().z;
        if (c.size.x / c.size.y < 0.5f) portraitDolly = -camera.lensOffset.z;
        auto inView = [&](Vec3 p) {
            Vec3 v = camera.WorldToViewportPoint(p);
            return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        };
        for (float side : {-1.0f, 1.0f}) {
            for (float dz : {-car.extents.z, car.extents.z})
                EXPECT_TRUE(inView({side * kRailX, kKerbHeight, car.center.z + dz}))
                    << "rail " << side;
            // The car against the wall on that side: every corner of its box on screen.
            Vec3 centre{side * (kAsphaltHalfWidth - car.extents.x), car.center.y, car.center.z};
            for (float x : {-1.0f, 1.0f})
                for (float y : {-1.0f, 1.0f})
                    for (float z : {-1.0f, 1.0f})
                        EXPECT_TRUE(inView(
                            centre + Vec3{x * car.extents.x, y * car.extents.y, z * car.extents.z}))
                            << "car corner " << x << " " << y << " " << z << " at side " << side;
        }
        // Wide screens show the road as placed; only narrow ones pull the lens back.
        if (c.size.x > c.size.y) {
            EXPECT_FLOAT_EQ(camera.lensOffset.z, 0.0f);
        }
    }
    EXPECT_GT(portraitDolly, 0.0f);
}

TEST_F(ContentScene, SteeringIntoEitherWallStraightensTheCarBeforeTheRail) {
    Step(3);
    gm_->PlayingGame();
    Step(60);
    PlayerController& player = *PlayerController::Instance.Get();
    struct Case {
        Key key;
        float side;
        bool (PlayerController::*hit)() const;
    };
    for (const Case& c : {Case{Key::Left, -1.0f, &PlayerController::HitLeftWall},
                          Case{Key::Right, 1.0f, &PlayerController::HitRightWall}}) {
        SCOPED_TRACE(c.side < 0 ? "left" : "right");
        engine_->GetInput().FeedKey(c.key, true);
        float widest = 0;
        for (int i = 0; i < 150 && !(player.*c.hit)(); ++i) {
            Step(1);
            widest = std::max(widest, c.side * player.Object().Position().x);
        }
        engine_->GetInput().FeedKey(c.key, false);
        // The straightening turns the car back while it runs on along the wall.
        for (int i = 0; i < 80; ++i) {
            Step(1);
            widest = std::max(widest, c.side * player.Object().Position().x);
        }
        EXPECT_TRUE((player.*c.hit)());
        EXPECT_GT(widest, kLanesHalfWidth - 1.5f) << "the car reached the outer lane";
        EXPECT_LT(widest + 1.0f, kRailX) << "the car's side stayed clear of the rail";
        EXPECT_NEAR(player.MovingDirection().x, 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace lr
