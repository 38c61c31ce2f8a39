/*
 * Assembles scene templates for the road and its surroundings out of meshes and materials that
 * must already be in GameplayAssets. Each builder creates a template root, gives it and its
 * children their looks and colliders through Draw and Box, then adds the controllers.
 * BuildRoadTemplates runs them all and collects plain pointers to the results, so RoadTemplates
 * doesn't own the objects it lists.
 */
#include "content/road_templates.h"

#include <string>

#include "content/effects/crash_effects.h"
#include "content/effects/particle_presets.h"
#include "content/models/car_catalogue.h"
#include "content/models/pickup_models.h"
#include "content/models/road_layout.h"
#include "content/models/road_models.h"
#include "content/tuning.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "road/car_controller.h"
#include "road/item_controller.h"
#include "road/lamp_fader.h"
#include "road/path_controller.h"

namespace lr {

using namespace road_layout;

namespace {

// Returns the renderer so that callers can chain settings such as a cull line. The MeshHolder
// added here is what the ground and traffic builders fetch later to set a far mesh, so Draw has to
// come first.
Renderer& Draw(SceneObject& object, const MeshRef& mesh, const MaterialRef& material,
               bool shadow = false) {
    object.AddComponent<MeshHolder>(mesh);
    Renderer& r = object.AddComponent<Renderer>(material);
    r.castShadow = shadow;
    return r;
}

BoxCollider& Box(SceneObject& object, Vec3 size, Vec3 center, bool trigger) {
    BoxCollider& box = object.AddComponent<BoxCollider>(size, center);
    box.SetTrigger(trigger);
    return box;
}

// The root's origin is at the near end of the piece, so its box is centred half a segment along z.
// The box is 0.4 high around y = -0.22, which puts its top at -0.02.
SceneObject& GroundPieceTemplate(Scene& scene, const GameplayAssets& assets, Environment e,
                                 RoadSide side, int variant) {
    std::string name = std::string("Ground_") + EnvironmentName(e) +
                       (side == RoadSide::Left ? "_left_" : "_right_") + std::to_string(variant);
    SceneObject& root = scene.CreateTemplate(name);
    // Solid, so a car thrown over the rail lands on the field; on the root, so the recycler
    // retires the whole piece.
    Box(root, {kGroundWidth, 0.4f, kSegmentLength}, {0, -0.22f, kSegmentLength * 0.5f}, false);
    Draw(scene.CreateObject("Plane", &root), assets.groundPlane, assets.ground);
    SceneObject& props = scene.CreateObject("Props", &root);
    // The enum values serve directly as array indices, so the prop arrays in the assets must be
    // filled in the order of Environment and RoadSide.
    int ei = static_cast<int>(e), si = static_cast<int>(side);
    Draw(props, assets.props[ei][si][variant], assets.vertexColor);
    props.GetComponent<MeshHolder>()->SetFarMesh(assets.propsFar[ei][si][variant],
                                                 tuning::kPropFarDistance);
    return root;
}

SceneObject& LampTemplate(Scene& scene, const GameplayAssets& assets, bool left) {
    SceneObject& lamp = scene.CreateTemplate(left ? "LampLeft" : "LampRight");
    int side = left ? 0 : 1;
    // The lamp shows while its bare arm is in view. The housing hangs three units out over the
    // road, a little below the camera: as a lamp passes, the arm and pole leave the screen's
    // edge before it does, and it would float there alone as a dark slab (for good when the
    // camera stops beside it). It goes a frame or two early instead.
    Vec3 armFrom, armTo;
    // Fills in both ends of the arm. The post and the light get the same line and threshold, so
    // they disappear together.
    LampArm(left, armFrom, armTo);
    Draw(lamp, assets.lampPost[side], assets.vertexColor).SetCullLine(armFrom, armTo, 0.06f);
    // The trigger surrounds only the pole, 0.6 wide, and leaves out the arm above the road.
    Box(lamp, {0.6f, kLampHeight, 0.6f}, LampPoleCenter(left), true);
    Draw(scene.CreateObject("Light", &lamp), assets.lampHead[side], assets.lampLight)
        .SetCullLine(armFrom, armTo, 0.06f);
    lamp.AddComponent<LampFader>();
    return lamp;
}

// The trigger box is centred on the pickup's origin, so the mesh has to be modelled around its own
// origin for the two to match.
SceneObject& PickupTemplate(Scene& scene, const char* name, const MeshRef& mesh,
                            const MaterialRef& material, Vec3 box, ItemType type) {
    SceneObject& pickup = scene.CreateTemplate(name);
    Draw(pickup, mesh, material, true);
    Box(pickup, box, {}, true);
    pickup.AddComponent<ItemController>(type);
    return pickup;
}

// Shapes not named here fall through to the small mass, including any added to CarShape later.
float MassOf(CarShape shape) {
    switch (shape) {
        case CarShape::Bus:
        case CarShape::Truck:
            return tuning::kHeavyCarMass;
        case CarShape::Van:
        case CarShape::Pickup:
        case CarShape::Suv:
            return tuning::kMediumCarMass;
        default:
            return tuning::kSmallCarMass;
    }
}

SceneObject& TrafficTemplate(Scene& scene, const GameplayAssets& assets, const TrafficCar& look,
                             const CarModel& model, const MeshRef& far) {
    SceneObject& car = scene.CreateTemplate("Traffic_" + std::string(look.name));
    car.SetTag("NPCcar");
    Draw(car, model.mesh, assets.vertexColor, true);
    car.GetComponent<MeshHolder>()->SetFarMesh(far, tuning::kCarFarDistance);
    // The collider is built from the near mesh, so the far mesh set above changes only what is
    // drawn.
    car.AddComponent<MeshCollider>(model.mesh).SetTrigger(true);
    car.AddComponent<RigidBody>(MassOf(look.shape), true);
    CarController& controller = car.AddComponent<CarController>();
    controller.minDamage = tuning::kTrafficMinDamage;
    controller.maxDamage = tuning::kTrafficMaxDamage;
    // The controller is given the burst's name, not a pointer, so the child created below must
    // carry exactly this name.
    controller.impactBurstName = kImpactBurstName;
    controller.maxThrowRise = tuning::kTrafficMaxThrowRise;
    SceneObject& burst = scene.CreateObject(kImpactBurstName, &car);
    burst.SetLocalPosition({0, 0.8f, 0});
    AddImpactBurst(burst);
    return car;
}

}  // namespace

SceneObject& BuildRoadSegmentTemplate(Scene& scene, const GameplayAssets& assets) {
    SceneObject& segment = scene.CreateTemplate("RoadSegment");
    segment.SetTag("Finish");

    // Create this child before any other: the segment's size is read from the first child's
    // renderer.
    SceneObject& road = scene.CreateObject("Road", &segment);
    Draw(road, assets.roadSurface, assets.road);
    // Solid and as wide as the road, with its top at -0.3 + 0.25 = -0.05, slightly under the
    // segment's origin.
    Box(road, {kRoadHalfWidth * 2.0f, 0.5f, kSegmentLength}, {0, -0.3f, kSegmentLength * 0.5f},
        false);

    // The sign mirrors everything that differs between the sides, while both walls share one rail
    // mesh.
    for (float sideSign : {-1.0f, 1.0f}) {
        bool left = sideSign < 0;
        SceneObject& wall = scene.CreateObject(left ? "LeftWall" : "RightWall", &segment);
        wall.SetTag(left ? "LeftWall" : "RightWall");
        // Measured from here, the trigger below reaches 0.3 towards the road and 1.3 away from it:
        // 1.6 wide, shifted outwards by 0.5.
        wall.SetLocalPosition({sideSign * kRailX, 0, 0});
        Draw(wall, assets.guardRail, assets.vertexColor);
        // Reaches out past the rail so a fast car cannot cross it between two physics steps.
        Box(wall, {1.6f, 2.0f, kSegmentLength}, {sideSign * 0.5f, 1.0f, kSegmentLength * 0.5f},
            true);
    }

    PathController& path = segment.AddComponent<PathController>();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        SceneObject& anchor = scene.CreateObject("Lane" + std::to_string(lane), &segment);
        anchor.SetLocalPosition({LaneCenterX(lane), 0, kSegmentLength * 0.5f});
        // The first lane carries the segment's markings: their length is the segment's.
        if (lane == 0) Draw(anchor, assets.laneMarkings, assets.road);
        // Anchors are added in lane order, so an index into `paths` is also the lane number.
        path.paths.emplace_back(&anchor);
    }
    return segment;
}

RoadTemplates BuildRoadTemplates(Scene& scene, const GameplayAssets& assets) {
    RoadTemplates t;
    t.segment = &BuildRoadSegmentTemplate(scene, assets);
    t.leftLamp = &LampTemplate(scene, assets, true);
    t.rightLamp = &LampTemplate(scene, assets, false);
    t.moneyPack = &PickupTemplate(scene, "MoneyPack", assets.moneyPack, assets.moneyPackMaterial,
                                  kMoneyPackBox, ItemType::MoneyPack);
    t.healthPack = &PickupTemplate(scene, "HealthPack", assets.healthPack,
                                   assets.healthPackMaterial, kHealthPackBox, ItemType::HealthPack);

    t.carBurning = &AddFireWithSmoke(scene.CreateTemplate("CarBurning"));
    t.moneyBurst = &AddCoinBurst(scene.CreateTemplate("MoneyBurst"));

    // The near and far traffic meshes are looked up by catalogue position without a bounds check,
    // so both lists need an entry for every look, in the same order.
    auto looks = TrafficCars();
    for (size_t i = 0; i < looks.size(); ++i)
        t.traffic.push_back(
            &TrafficTemplate(scene, assets, looks[i], assets.traffic[i], assets.trafficFar[i]));

    // Going through the enum values in order makes the index in `environments` equal the
    // Environment value. With 4 environments, 2 sides and 2 variants this builds 16 ground
    // templates.
    for (int e = 0; e < kEnvironmentCount; ++e) {
        EnvironmentData env;
        auto environment = static_cast<Environment>(e);
        env.groundColor = GroundColor(environment);
        for (int v = 0; v < kGroundVariants; ++v) {
            env.listLeftGround.emplace_back(
                &GroundPieceTemplate(scene, assets, environment, RoadSide::Left, v));
            env.listRightGround.emplace_back(
                &GroundPieceTemplate(scene, assets, environment, RoadSide::Right, v));
        }
        t.environments.push_back(std::move(env));
    }
    return t;
}

}  // namespace lr
