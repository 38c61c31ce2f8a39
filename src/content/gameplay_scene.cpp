/*
 * Puts together the objects of a run in one pass. Meshes, materials and templates come first,
 * because the first segment, the apron behind it and the controller all draw on the same sets. The
 * first segment is a clone of the segment template; it is then handed to the steps that dress it,
 * extend the road backwards and start the game. The car and the controller are each assembled on
 * an inactive object and switched on once their fields are filled. Car, camera and recycler are
 * all placed from tuning::kPlayerStart, so they keep their spacing if the start moves.
 */
#include "content/gameplay_scene.h"

#include "content/effects/crash_effects.h"
#include "content/effects/particle_presets.h"
#include "content/gameplay_assets.h"
#include "content/models/car_catalogue.h"
#include "content/models/road_layout.h"
#include "content/road_templates.h"
#include "content/screens/gameplay_screens.h"
#include "content/service_holder.h"
#include "content/tuning.h"
#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "player/player_controller.h"
#include "road/camera_controller.h"
#include "road/camera_framing.h"
#include "road/object_reseter.h"
#include "road/path_controller.h"

namespace lr {

using namespace road_layout;

namespace {

void SetAtmosphere(Scene& scene) {
    RenderSettings& rs = scene.Extension<RenderSettings>();
    rs.skyTopColor = Color::Hex(0x3f8fe6);
    rs.skyHorizonColor = Color::Hex(0xd6ecf7);
    rs.fog = true;
    // The same colour as the horizon above, so that distant road and fields fade into the sky
    // instead of ending at a visible edge. Change the two together.
    rs.fogColor = Color::Hex(0xd6ecf7);
    rs.fogStart = tuning::kFogStart;
    rs.fogEnd = tuning::kFogEnd;
    // A high sun from behind the camera's right shoulder lights the backs of the cars.
    rs.lightDirection = Vec3(-0.35f, -1.0f, 0.55f).Normalized();
    rs.lightColor = Color{1.0f, 0.97f, 0.9f, 1};
    rs.ambientColor = Color{0.5f, 0.55f, 0.62f, 1};
}

// Fills the controller from the tuning constants, the templates and the first segment. It receives
// the ground material itself, not a copy: the apron's fields draw with the same one, so a colour
// change made through it shows on them too.
GameManager& BuildGameManager(Scene& scene, const RoadTemplates& t, const GameplayAssets& assets,
                              SceneObject& firstPath) {
    SceneObject& object = scene.CreateObject("GameManager");
    // Inactive until the end of the function, so that the controller does not go live with half of
    // its fields set.
    object.SetActive(false);
    GameManager& gm = object.AddComponent<GameManager>();
    gm.firstPathNumber = tuning::kFirstPathNumber;
    gm.minCarOnOnePath = tuning::kMinCarOnOnePath;
    gm.maxCarOnOnePath = tuning::kMaxCarOnOnePath;
    gm.carSpeed = tuning::kCarSpeed;
    gm.minCarDistance = tuning::kMinCarDistance;
    gm.survivingTime = tuning::kEnvironmentSurvivingTime;
    gm.groundColorLerpTime = tuning::kGroundColorLerpTime;
    gm.coinFrequency = tuning::kCoinFrequency;
    gm.healthFrequency = tuning::kHealthFrequency;
    gm.reviveWaitTime = tuning::kReviveWaitTime;
    gm.carFlashingColor = tuning::kCarFlashingColor;
    gm.carBurningColor = tuning::kCarBurningColor;

    gm.pathTemplate = t.segment;
    gm.firstPath = &firstPath;
    gm.leftLampTemplate = t.leftLamp;
    gm.rightLampTemplate = t.rightLamp;
    gm.moneyPackTemplate = t.moneyPack;
    gm.healthPackTemplate = t.healthPack;
    gm.carBurningParticleTemplate = t.carBurning;
    gm.moneyExplodeParticleTemplate = t.moneyBurst;
    gm.groundMaterial = assets.ground;
    for (SceneObject* car : t.traffic) gm.carTemplates.emplace_back(car);
    gm.listEnvironmentTemplate = t.environments;
    // Segments spawn their traffic and pickups through the controller; clones keep the link.
    for (SceneObject* segment : {t.segment, &firstPath})
        if (auto* path = segment ? segment->GetComponent<PathController>() : nullptr)
            path->spawner = &gm;
    // Comes last, after the templates and the spawner links: from here on the controller may use
    // any of them.
    object.SetActive(true);
    return gm;
}

// The ground and lamp beside the scene's own first segment (the game lays those only for the
// segments it adds).
void DressFirstSegment(Scene& scene, const RoadTemplates& t, SceneObject& firstPath) {
    // There must be at least one environment, and its two ground lists must not be empty. The
    // sides take their pieces from opposite ends of their lists, the first on the left and the
    // last on the right.
    const EnvironmentData& first = t.environments.front();
    Vec3 at = firstPath.Position();
    scene.Instantiate(*first.listLeftGround.front().Get())
        .SetPosition(at + Vec3(-kGroundOffset, 0, 0));
    scene.Instantiate(*first.listRightGround.back().Get())
        .SetPosition(at + Vec3(kGroundOffset, 0, 0));
    // The game's first lamp goes left, so this one stands on the right.
    scene.Instantiate(*t.rightLamp).SetPosition(at + Vec3(kGroundOffset + kLampStep, 0, 0));
}

// Adds one visible child at `at`, measured from the parent and not from the world. It gets a mesh
// and a material but no collider, which is what keeps the apron out of the physics.
void DrawPiece(Scene& scene, SceneObject& parent, const char* name, Vec3 at, const MeshRef& mesh,
               const MaterialRef& material) {
    SceneObject& piece = scene.CreateObject(name, &parent);
    piece.SetLocalPosition(at);
    piece.AddComponent<MeshHolder>(mesh);
    piece.AddComponent<Renderer>(material);
}

// One segment's worth of road, rails and fields behind the start. On a tall screen the camera
// sees past the first segment's start while the car waits there; this is only scenery: no
// volumes, no tag, so the recycler and the road streaming never see it.
void LayApron(Scene& scene, const GameplayAssets& assets, SceneObject& firstPath) {
    SceneObject& apron = scene.CreateObject("Apron");
    // The apron's origin lies exactly one segment length behind the first segment, so its children
    // can use offsets local to a segment: the markings, for example, go at half the length.
    apron.SetPosition(firstPath.Position() - Vec3(0, 0, kSegmentLength));
    DrawPiece(scene, apron, "Road", {}, assets.roadSurface, assets.road);
    DrawPiece(scene, apron, "Markings", {LaneCenterX(0), 0, kSegmentLength * 0.5f},
              assets.laneMarkings, assets.road);
    for (float side : {-1.0f, 1.0f}) {
        DrawPiece(scene, apron, "Rail", {side * kRailX, 0, 0}, assets.guardRail,
                  assets.vertexColor);
        // Uses the shared ground material, so these fields change colour together with the grounds
        // of the road.
        DrawPiece(scene, apron, "Field", {side * kGroundOffset, 0, 0}, assets.groundPlane,
                  assets.ground);
        // Index 0 is left and 1 is right, the order in which the props were built. The props are
        // variant 1 of environment 0, so kGroundVariants must be at least 2.
        int s = side < 0 ? 0 : 1;
        DrawPiece(scene, apron, "Props", {side * kGroundOffset, 0, 0}, assets.props[0][s][1],
                  assets.vertexColor);
    }
}

// An empty child that moves with the car. The caller gives it its particles, or leaves it bare as
// a mere anchor for a skid trail.
SceneObject& AddEffect(Scene& scene, SceneObject& car, const char* name, Vec3 at) {
    SceneObject& effect = scene.CreateObject(name, &car);
    effect.SetLocalPosition(at);
    return effect;
}

// Builds the car from the first catalogue entry, so reordering the catalogue changes the car built
// here. The children are made before the controller, which keeps pointers to them and to the trail
// template.
PlayerController& BuildPlayerCar(Scene& scene) {
    const CatalogueCar& starter = PlayerCatalogue().front();
    CarModel model = BuildCarModel(starter.shape, starter.paint, "player");

    // The skid strip cloned for every steering touch; the car pools and fades them itself.
    SceneObject& trail = scene.CreateTemplate("SkidTrail");
    AddSkidTrail(trail);

    SceneObject& car = scene.CreateObject("PlayerCar");
    car.SetActive(false);
    car.SetTag("Player");
    car.SetPosition(tuning::kPlayerStart);
    car.AddComponent<MeshHolder>(model.mesh);
    // A new material instead of the shared vertex_color one, so that a change to the player's car
    // does not touch traffic or scenery. White leaves the mesh's vertex colours as they are.
    car.AddComponent<Renderer>(MakeMaterial("player_car", Color::White())).castShadow = true;
    car.AddComponent<MeshCollider>(model.mesh).SetTrigger(true);
    car.AddComponent<RigidBody>(tuning::kPlayerMass, true);

    // The anchors come from the model, which puts them on the ground under its rear tyres, so they
    // fit whichever body style is built.
    SceneObject& leftTrail = AddEffect(scene, car, "LeftTrail", model.leftTrail);
    SceneObject& rightTrail = AddEffect(scene, car, "RightTrail", model.rightTrail);
    SceneObject& stars = AddEffect(scene, car, "StarEffect", {0, 0.6f, 0});
    AddHealingStars(stars);
    SceneObject& aura = AddEffect(scene, car, "AuraEffect", {0, 0.05f, 0});
    AddHealingAura(aura);
    // Just above the bonnet: the starter's body is about 0.85 high at z 0.6, and the fire sits at
    // 0.9.
    SceneObject& fire = AddEffect(scene, car, "CarBurningEffect", {0, 0.9f, 0.6f});
    AddFireWithSmoke(fire);
    EnlargeFire(fire);

    PlayerController& player = car.AddComponent<PlayerController>();
    player.minMovingSpeed = tuning::kMinMovingSpeed;
    player.maxMovingSpeed = tuning::kMaxMovingSpeed;
    player.speedIncreasingAmount = tuning::kSpeedIncreasingAmount;
    player.turningSpeed = tuning::kTurningSpeed;
    player.survivingTime = tuning::kSpeedSurvivingTime;
    player.limitTurningAngle = tuning::kLimitTurningAngle;
    player.starEffect = &stars;
    player.auraEffect = &aura;
    player.carBurningEffect = &fire;
    player.leftTrailTrans = &leftTrail;
    player.rightTrailTrans = &rightTrail;
    player.trailTemplate = &trail;
    car.SetActive(true);
    return player;
}

void BuildCamera(Scene& scene) {
    SceneObject& object = scene.CreateObject("MainCamera");
    object.SetTag("MainCamera");
    // The same start point as the car plus the fixed offset, so the view is already framed before
    // the follow script first moves it.
    object.SetPosition(tuning::kPlayerStart + tuning::kCameraOffset);
    object.SetEulerAngles({tuning::kCameraPitch, 0, 0});
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = tuning::kCameraFieldOfView;
    camera.nearClip = 0.5f;
    camera.farClip = tuning::kCameraFarClip;
    object.AddComponent<CameraController>().smoothTime = tuning::kCameraSmoothTime;
    CameraFraming& framing = object.AddComponent<CameraFraming>();
    framing.frameHalfWidth = tuning::kCameraFrameHalfWidth;
}

void BuildRecycler(Scene& scene) {
    SceneObject& recycler = scene.CreateObject("Recycler");
    // Starts behind the car by kRecyclerDistance, so that the pieces ahead and around the car are
    // clear of it.
    recycler.SetPosition(tuning::kPlayerStart - Vec3(0, 0, tuning::kRecyclerDistance));
    recycler.AddComponent<BoxCollider>(tuning::kRecyclerSize, Vec3(0, 5, 0)).SetTrigger(true);
    recycler.AddComponent<RigidBody>(1.0f, true);
    recycler.AddComponent<ObjectReseter>();

    // A floor far below the road that travels with the recycler: whatever falls off the world
    // (a car thrown past the fields) retires on it. It never reaches the recycler's own volume.
    SceneObject& respawn = scene.CreateObject("Respawn", &recycler);
    respawn.SetTag("Respawn");
    // The box is 4 high and 400 long around this point. Its top is therefore 23 below the
    // recycler's origin, and it reaches from 80 behind the recycler to 320 ahead of it, well past
    // the car.
    respawn.SetLocalPosition({0, -25, 120});
    respawn.AddComponent<BoxCollider>(Vec3(400, 4, 400), Vec3()).SetTrigger(true);
}

}  // namespace

// The order matters. The templates need the assets, and the first segment needs its template. The
// controller goes active as soon as it is built, so it follows the car, the camera and the
// recycler, which are then already in the scene. The screens come after it.
void BuildGameplayScene(Scene& scene, const GameContent& content) {
    EnsureServiceHolder(scene, content);
    SetAtmosphere(scene);

    GameplayAssets assets = BuildGameplayAssets();
    RoadTemplates templates = BuildRoadTemplates(scene, assets);
    SceneObject& firstPath = scene.Instantiate(*templates.segment);
    firstPath.SetName("FirstPath");
    // Must be set before the next two calls, which read this position to place the lamp, the
    // grounds and the apron.
    firstPath.SetPosition({0, 0, 0});
    DressFirstSegment(scene, templates, firstPath);
    LayApron(scene, assets, firstPath);

    BuildPlayerCar(scene);
    BuildCamera(scene);
    BuildRecycler(scene);
    BuildGameManager(scene, templates, assets, firstPath);
    BuildGameplayScreens(scene);
}

}  // namespace lr
