/*
 * Builds a small playable world in code and advances it frame by frame, so tests can inspect the
 * real game classes after a known number of steps. SetUp redirects the clock, preferences and
 * cache to test-owned ones and registers a builder with the engine; loading the scene runs that
 * builder, which fills the raw pointers tests read. The builder also reads the fixture's settings,
 * so a test changes those before it loads. A separate recorder listens to the game's state event
 * for as long as it lives.
 */
#pragma once
// A small gameplay scene for the game core and road tests: a 40-unit road segment with four
// lanes, one traffic car template, pickups, lamps, three environments, the player's car, the
// follow camera, the recycler and a service holder, all built in code and stepped headless
// at 1/60 s.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/storage/preference_store.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "player/player_controller.h"
#include "road/camera_controller.h"
#include "road/car_controller.h"
#include "road/item_controller.h"
#include "road/object_reseter.h"
#include "road/path_controller.h"
#include "services/coin_manager.h"
#include "services/score_manager.h"
#include "services/service_set.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr::test {

// One frame of game time: Frames(60) advances one second and Frames(30) half a second.
inline constexpr float kDt = 1.0f / 60.0f;
// Road, lanes, wall and ground pieces all use this length, so segments placed 40 apart at z = 0,
// 40, 80 meet end to end. The streaming tests write 40.0f out in their expectations, so a change
// here has to be made there too.
inline constexpr float kSegmentLength = 40.0f;
inline constexpr float kRoadWidth = 14.0f;
// Lane centres: 14 / 4 gives lanes 3.5 wide, so the first centre is -7 + 1.75 = -5.25. All four
// values are exact in binary floating point, which lets tests compare a car's x with == instead of
// a tolerance.
inline const float kLaneX[4] = {-5.25f, -1.75f, 1.75f, 5.25f};
// Indexed by environment number, so the order and count must match the names array in Build.
inline const Color kEnvironmentColors[3] = {
    {0.2f, 0.8f, 0.2f, 1}, {0.9f, 0.8f, 0.4f, 1}, {0.95f, 0.95f, 1.0f, 1}};

/// Records the states GameManager announces, in order.
class StateRecorder {
  public:
    // Only states announced after construction are recorded; create the recorder before the call
    // whose states matter.
    StateRecorder() { GameManager::GameStateChanged.Subscribe(this, &StateRecorder::OnState); }
    // The event is static and can outlive this object, so without this a later raise would call
    // into a destroyed recorder.
    ~StateRecorder() { GameManager::GameStateChanged.Unsubscribe(this, &StateRecorder::OnState); }
    std::vector<GameState> states;
    /// Called inside each raise, with the new state (for checks made "during the event").
    std::function<void(GameState)> during;

  private:
    void OnState(GameState s) {
        // The state is stored first, so a `during` callback already finds it at the back of
        // `states`.
        states.push_back(s);
        if (during) during(s);
    }
};

/// The scene "Gameplay" of the tests; `tune` runs on the controller before its first frame.
class RoadScene : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::Override(&clock);
        // The process id keeps parallel test processes apart, and the test name keeps tests within
        // one process apart.
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  ("gamecore-" + std::to_string(getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same id and name may have left, so no saved
        // preferences leak into this test.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        prefs = std::make_unique<PreferenceStore>(dataDir / "preferences.json");
        PreferenceStore::Override(prefs.get());
        // The screenshot file lives here: tests running side by side must not share it.
        SetCacheDirectory(dataDir / "cache");
        physics = std::make_unique<PhysicsSystem>();
        engine = std::make_unique<Engine>();
        engine->AddSystem(*physics);
        // The builder runs on every load, not here, so it sees the fixture's settings as they
        // stand at that moment.
        engine->RegisterScene("Gameplay", [this](Scene& scene) { Build(scene); });
    }
    void TearDown() override {
        // The engine goes first, while the physics system it was given and the overridden
        // preferences and clock still exist for anything used during destruction. The preference
        // override is likewise cleared before its store is freed, so it never points at a dead
        // object.
        engine.reset();
        physics.reset();
        PreferenceStore::Override(nullptr);
        prefs.reset();
        SetCacheDirectory({});
        Clock::Override(nullptr);
    }

    /// Loads "Gameplay" (again: the old scene's objects go, the services stay); nothing has run
    /// its first frame yet.
    void Load() { ASSERT_TRUE(engine->LoadSceneNow("Gameplay")); }
    /// Loads "Gameplay" and runs its first frame.
    void Start() {
        Load();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kDt);
    }
    Scene& GetScene() { return engine->GetScene(); }

    // --- What Build made (valid after Load) -------------------------------------------
    GameManager* game = nullptr;
    // Stays null when withPlayer is false, and PlayerCollider dereferences it unchecked. Like the
    // other scene pointers it is refreshed by each Build, so copies taken before a reload must not
    // be used afterwards.
    PlayerController* player = nullptr;
    ScoreManager* score = nullptr;
    CoinManager* coins = nullptr;
    SoundManager* sound = nullptr;
    ShareManager* share = nullptr;
    SceneObject* firstPath = nullptr;
    SceneObject* segmentTemplate = nullptr;
    SceneObject* cameraObject = nullptr;
    ObjectReseter* recycler = nullptr;
    // All ground templates share this one material, so a single colour written by the game shows
    // on every ground piece, and tests read the blend here.
    MaterialRef groundMaterial;
    MaterialRef carMaterial;
    TextureRef carTexture;
    std::function<void(GameManager&)> tune;
    // Copied into the GameManager by Build, so it must be set before Load. With 5, the first frame
    // leaves six segments, counting the one Build puts at the origin; with 0 there is only that
    // one.
    int firstPathNumber = 5;
    bool withPlayer = true;

    FakeClock clock{1'700'000'000};
    std::filesystem::path dataDir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<Engine> engine;

    static MeshRef Box(Vec3 size) { return MakeBox(size); }

    /// A traffic car template named `name`.
    SceneObject& MakeCarTemplate(Scene& scene, const std::string& name) {
        SceneObject& car = scene.CreateTemplate(name);
        car.SetTag("NPCcar");
        // The same mesh serves drawing and collision, so the visible box and the trigger shape
        // cannot drift apart.
        MeshRef mesh = Box({2, 1.5f, 4});
        car.AddComponent<MeshHolder>(mesh);
        car.AddComponent<Renderer>(carMaterial);
        car.AddComponent<MeshCollider>(mesh).SetTrigger(true);
        car.AddComponent<RigidBody>(1.0f, true);
        car.AddComponent<CarController>();
        return car;
    }

    void Build(Scene& scene) {
        // Services survive loads; a reload's second holder removes itself.
        BuildServiceHolder(scene);
        // Looked up through Instance because on a reload the holder just built removes itself, and
        // the one to use is the survivor from the first load.
        ServicesManager* services = ServicesManager::Instance.Get();
        score = services->ScoreManager();
        coins = services->CoinManager();
        sound = services->SoundManager();
        share = services->ShareManager();

        // New materials on each load keep a ground colour blended in an earlier run from carrying
        // over into the next.
        groundMaterial = std::make_shared<Material>();
        carMaterial = std::make_shared<Material>();
        carMaterial->color = Color(0.8f, 0.1f, 0.1f, 1);
        carTexture = std::make_shared<Texture>(2, 2);
        carMaterial->mainTexture = carTexture;
        auto laneMaterial = std::make_shared<Material>();

        // Segment: road surface first, then the four lane anchors, then a wall.
        SceneObject& segment = scene.CreateTemplate("Segment");
        segment.SetTag("Finish");
        SceneObject& road = scene.CreateObject("Road", &segment);
        road.AddComponent<MeshHolder>(Box({kRoadWidth, 0.2f, kSegmentLength}));
        road.AddComponent<Renderer>(laneMaterial);
        road.AddComponent<BoxCollider>(Vec3{kRoadWidth, 0.2f, kSegmentLength});
        auto& path = segment.AddComponent<PathController>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& lane = scene.CreateObject("Lane" + std::to_string(i), &segment);
            lane.SetLocalPosition({kLaneX[i], 0, 0});
            // Only lane 0 carries a mesh; the other three are bare anchors whose position is all
            // they provide.
            if (i == 0) {
                lane.AddComponent<MeshHolder>(Box({3.5f, 0.01f, kSegmentLength}));
                lane.AddComponent<Renderer>(laneMaterial);
            }
            // Pushed in kLaneX order, so paths[i] is the lane at kLaneX[i], from left to right.
            path.paths.emplace_back(&lane);
        }
        SceneObject& wall = scene.CreateObject("RightWall", &segment);
        wall.SetTag("RightWall");
        // The road's edge is at x = 7 and the wall's centre at 7.5; being 0.5 thick, the wall
        // starts at 7.25 and does not touch the road surface. Half its height of 1 puts its foot
        // at y = 0.
        wall.SetLocalPosition({kRoadWidth / 2 + 0.5f, 0.5f, 0});
        wall.AddComponent<BoxCollider>(Vec3{0.5f, 1, kSegmentLength});
        segmentTemplate = &segment;
        firstPath = &scene.Instantiate(segment);
        firstPath->SetName("First segment");

        SceneObject& gm = scene.CreateObject("GameManager");
        game = &gm.AddComponent<GameManager>();
        game->firstPathNumber = firstPathNumber;
        game->firstPath = firstPath;
        game->pathTemplate = &segment;
        // Setting the template covers segments instantiated from now on. The first segment was
        // copied from it before the GameManager existed, so it needs its own assignment on the
        // next line.
        path.spawner = game;
        firstPath->GetComponent<PathController>()->spawner = game;
        game->groundMaterial = groundMaterial;
        game->carTemplates.emplace_back(&MakeCarTemplate(scene, "CarA"));
        game->leftLampTemplate = &scene.CreateTemplate("LampL");
        game->rightLampTemplate = &scene.CreateTemplate("LampR");
        // Each tuple pairs a GameManager field's address with the item type and name to build, so
        // both pickups get identical parts. The tuples must deduce to the same type, or the braced
        // list will not compile.
        for (auto [field, type, name] :
             {std::tuple{&game->moneyPackTemplate, ItemType::MoneyPack, "Money"},
              std::tuple{&game->healthPackTemplate, ItemType::HealthPack, "Health"}}) {
            SceneObject& pack = scene.CreateTemplate(name);
            pack.AddComponent<BoxCollider>(Vec3{1, 1.4f, 1}).SetTrigger(true);
            pack.AddComponent<ItemController>(type);
            *field = &pack;
        }
        ParticleSettings fire;
        fire.looping = true;
        game->carBurningParticleTemplate =
            &scene.CreateTemplate("Fire").AddComponent<ParticleEffect>(fire);
        ParticleSettings burst;
        burst.startLifetime = 0.5f;
        game->moneyExplodeParticleTemplate =
            &scene.CreateTemplate("Burst").AddComponent<ParticleEffect>(burst);
        const char* names[3] = {"Meadow", "Desert", "Snow"};
        for (int e = 0; e < 3; ++e) {
            EnvironmentData env;
            // Gives every environment a left and a right template, named like "Desert left"; the
            // rotation test tells the environments apart by these names.
            for (auto [list, side] : {std::pair{&env.listLeftGround, " left"},
                                      std::pair{&env.listRightGround, " right"}}) {
                SceneObject& ground = scene.CreateTemplate(names[e] + std::string(side));
                ground.AddComponent<MeshHolder>(Box({20, 0.1f, kSegmentLength}));
                ground.AddComponent<Renderer>(groundMaterial);
                list->emplace_back(&ground);
            }
            env.groundColor = kEnvironmentColors[e];
            // push_back copies env, so both ground lists and the colour have to be filled in
            // before this.
            game->listEnvironmentTemplate.push_back(env);
        }

        if (withPlayer) {
            SceneObject& car = scene.CreateObject("Player");
            car.SetTag("Player");
            MeshRef mesh = Box({2, 1.5f, 4});
            car.AddComponent<MeshHolder>(mesh);
            car.AddComponent<Renderer>(std::make_shared<Material>());
            car.AddComponent<MeshCollider>(mesh).SetTrigger(true);
            car.AddComponent<RigidBody>(1.0f, true);
            player = &car.AddComponent<PlayerController>();
        }

        cameraObject = &scene.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->SetPosition({0, 6, -12});
        cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<CameraController>();

        SceneObject& recyclerObject = scene.CreateObject("Recycler");
        // At z = -35 and 2 thick, the trigger spans -36 to -34: behind the camera at -12 and clear
        // of the first segment, whose back edge is at -20.
        recyclerObject.SetPosition({0, 0, -35});
        recyclerObject.AddComponent<BoxCollider>(Vec3{60, 20, 2}).SetTrigger(true);
        recyclerObject.AddComponent<RigidBody>(1.0f, true);
        recycler = &recyclerObject.AddComponent<ObjectReseter>();

        // Runs last, so a test's values override everything set above, and it runs again on each
        // reload.
        if (tune) tune(*game);
    }

    /// Active members of a pool of scene objects.
    static int ActiveCount(const std::vector<Handle<SceneObject>>& pool) {
        int n = 0;
        // An empty handle fails the first test and adds 0. ActiveInHierarchy also leaves out
        // members whose parent is switched off.
        for (auto& m : pool) n += m && m->ActiveInHierarchy();
        return n;
    }
    template <class T>
    static int ActiveCount(const std::vector<Handle<T>>& pool) {
        int n = 0;
        for (auto& m : pool) n += m && m->Object().ActiveInHierarchy();
        return n;
    }
    /// A pool member as the road behaviour it is.
    static CarController* Car(const Handle<RoadCar>& member) {
        // The cast is unchecked: it holds because the car template built here carries a
        // CarController. A template with another RoadCar type would make it invalid.
        return static_cast<CarController*>(member.Get());
    }
    static PathController* Path(const Handle<RoadSegment>& member) {
        return static_cast<PathController*>(member.Get());
    }
    /// The active traffic cars.
    std::vector<CarController*> ActiveCars() const {
        std::vector<CarController*> cars;
        for (auto& c : game->listCarControl)
            if (c && c->Object().ActiveInHierarchy()) cars.push_back(Car(c));
        return cars;
    }
    /// The collider of the player's car.
    Collider& PlayerCollider() { return *player->Object().GetComponent<MeshCollider>(); }
};

}  // namespace lr::test
