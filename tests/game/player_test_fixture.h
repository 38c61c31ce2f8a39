/*
 * Builds a fresh scene for each test and runs one frame, so that the components have started and
 * the car is dressed before the test body begins. Tests then drive it by feeding input or calling
 * the game controller and stepping frames. A test that needs a second scene calls Restart() and
 * then Build(), which points the members at the new objects.
 */
#pragma once
// The smallest gameplay scene around the player car: the service holder with a one-car
// catalogue, the game controller, a main camera, the car with its trail anchors, trail template
// and effects, and a RecordingAudioDevice under the sound service.

#include <memory>
#include <vector>

#include "core/game_manager.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/render/trail.h"
#include "player/player_controller.h"
#include "services/character_info.h"
#include "services_test_fixture.h"

namespace lr::testing {

class PlayerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The flag is static and would carry over from an earlier test; when set, the game enters
        // Playing at its first frame instead of waiting in Prepare.
        GameManager::isRestart = false;
        Build();
    }

    /// Builds the scene and runs its first frame (everything in Prepare).
    void Build() {
        Scene& s = scene();
        device = std::make_unique<RecordingAudioDevice>();
        services = BuildServiceHolder(s, *device);
        auto healing = std::make_shared<AudioClip>();
        // Tests count healing sounds by this clip name, so the two must match.
        healing->name = "healing";
        healing->samples.assign(AudioClip::kSampleRate / 2, 0);
        services.sound->healing.clip = healing;

        // The catalogue's one car: its mesh, its material and its trail anchors.
        SceneObject& car = s.CreateTemplate("Racer");
        carMesh = MakeBox({1.8f, 1.2f, 4.0f});
        car.AddComponent<MeshHolder>(carMesh);
        carMaterial = std::make_shared<Material>();
        // Neither white nor untextured, so the car's own look can be told from the death flash,
        // which is white with no texture.
        carMaterial->color = Color(0.9f, 0.2f, 0.1f, 1);
        carMaterial->mainTexture = std::make_shared<Texture>(4, 4);
        car.AddComponent<Renderer>(carMaterial);
        auto& info = car.AddComponent<CharacterInfo>();
        info.characterName = "Racer";
        info.isFree = true;
        SceneObject& left = s.CreateObject("LeftTrail", &car);
        left.SetLocalPosition({-0.7f, 0, -1.6f});
        SceneObject& right = s.CreateObject("RightTrail", &car);
        right.SetLocalPosition({0.7f, 0, -1.6f});
        info.leftTrail = &left;
        info.rightTrail = &right;
        s.DontDestroyOnLoad(car);
        services.characters->characters.push_back(&car);

        SceneObject& gameObject = s.CreateObject("GameManager");
        // Created before the player, so the controller starts first; the restart test relies on
        // this order.
        game = &gameObject.AddComponent<GameManager>();
        game->firstPathNumber = 0;

        SceneObject& cameraObject = s.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();

        trailTemplate = &s.CreateTemplate("SkidTrail");
        trailTemplate->AddComponent<Trail>();

        SceneObject& playerObject = s.CreateObject("Player");
        playerObject.SetTag("Player");
        playerObject.AddComponent<MeshHolder>();
        playerObject.AddComponent<Renderer>(std::make_shared<Material>());
        // The state of a living car: death turns off both the trigger and the kinematic flag, and
        // the revive turns them on again.
        playerObject.AddComponent<MeshCollider>().SetTrigger(true);
        playerObject.AddComponent<RigidBody>(1.0f, true);
        // Left at the origin on purpose: the first frame moves both anchors to the catalogue car's
        // positions, which a test checks.
        leftAnchor = &s.CreateObject("LeftTrailTrans", &playerObject);
        rightAnchor = &s.CreateObject("RightTrailTrans", &playerObject);
        star = &s.CreateObject("Star", &playerObject);
        aura = &s.CreateObject("Aura", &playerObject);
        burning = &s.CreateObject("Burning", &playerObject);
        player = &playerObject.AddComponent<PlayerController>();
        // These must be set before the Step below, because the first frame already places the
        // anchors and hides the effects.
        player->leftTrailTrans = leftAnchor;
        player->rightTrailTrans = rightAnchor;
        player->trailTemplate = trailTemplate;
        player->starEffect = star;
        player->auraEffect = aura;
        player->carBurningEffect = burning;
        Step();
        // Drops whatever was recorded while building, so tests see only the sounds they cause.
        device->ClearEvents();
    }

    SceneObject& Car() { return player->Object(); }
    // Wrapped so that a left turn reads as negative: one step left is about -0.67, not 359.33.
    float Yaw() { return WrapDegrees180(Car().EulerAngles().y); }
    Material& CarLook() { return *Car().GetComponent<Renderer>()->SharedMaterial(); }

    /// Holds the pointer at `viewportX` (0 = left edge, 1 = right edge) from the next frame on.
    void Hold(float viewportX) {
        Vec2 size = engine().ScreenSize();
        engine().GetInput().FeedPointerDown({viewportX * size.x, size.y * 0.5f});
    }
    // Lifts the pointer where it already is, so the release itself does not move it.
    void Release() { engine().GetInput().FeedPointerUp(engine().GetInput().PointerPosition()); }

    /// Starts play and lets the speed ramp finish.
    void PlayAndRamp() {
        game->PlayingGame();
        // The ramp takes 60 steps and PlayingGame runs the first, so 61 frames leave two to spare.
        // The car has driven about 20 units along +Z by then.
        Step(61);
    }

    std::unique_ptr<RecordingAudioDevice> device;
    ServiceHolder services;
    // The scene owns the objects behind these pointers, so after Restart() they must not be used
    // until Build() sets them again.
    GameManager* game = nullptr;
    PlayerController* player = nullptr;
    MeshRef carMesh;
    MaterialRef carMaterial;
    SceneObject* trailTemplate = nullptr;
    SceneObject *leftAnchor = nullptr, *rightAnchor = nullptr;
    SceneObject *star = nullptr, *aura = nullptr, *burning = nullptr;
};

}  // namespace lr::testing
