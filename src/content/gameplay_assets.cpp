#include "content/gameplay_assets.h"

#include <optional>
#include <string>

#include "content/models/car_catalogue.h"
#include "content/models/pickup_models.h"
#include "content/models/road_models.h"
#include "platform/core/engine_statics.h"

namespace lr {

MaterialRef MakeMaterial(const char* name, Color color, TextureRef texture) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->mainTexture = std::move(texture);
    return m;
}

namespace {

/// The meshes of a scene build, made by the first build of an engine and shared by the later
/// ones (a restart or a return from the shop builds the scene again): no mesh is changed once
/// built, and building them all again took most of a scene build, in the frame of the load,
/// and a second upload of each to the GPU in the frame after it.
std::optional<GameplayAssets>& MeshCache() {
    static std::optional<GameplayAssets> cache;
    return cache;
}
const EngineStatics kMeshesPerEngine([] { MeshCache().reset(); });

GameplayAssets BuildGameplayMeshes() {
    GameplayAssets a;
    a.roadSurface = BuildRoadSurfaceMesh();
    a.laneMarkings = BuildLaneMarkingsMesh();
    a.guardRail = BuildGuardRailMesh();
    a.groundPlane = BuildGroundPlaneMesh();
    for (int e = 0; e < kEnvironmentCount; ++e)
        for (int side = 0; side < 2; ++side)
            for (int v = 0; v < kGroundVariants; ++v) {
                auto environment = static_cast<Environment>(e);
                auto roadSide = static_cast<RoadSide>(side);
                // The largest meshes of the game, only drawn, and most of them not before
                // their environment comes: built here for their bounds, their lists go at
                // once and are built again (they are deterministic, 0.1-0.4 ms each) for the
                // upload when they first show, and for a new context.
                for (PropDetail detail : {PropDetail::Near, PropDetail::Far}) {
                    MeshRef mesh = BuildGroundPropsMesh(environment, roadSide, v, detail);
                    mesh->SetRebuild([environment, roadSide, v, detail] {
                        return BuildGroundPropsMesh(environment, roadSide, v, detail);
                    });
                    mesh->ReleaseData();
                    (detail == PropDetail::Near ? a.props : a.propsFar)[e][side][v] = mesh;
                }
            }
    for (int side = 0; side < 2; ++side) {
        a.lampPost[side] = BuildLampPostMesh(side == 0);
        a.lampHead[side] = BuildLampHeadMesh(side == 0);
    }
    a.moneyPack = BuildMoneyPackMesh();
    a.healthPack = BuildHealthPackMesh();
    for (const TrafficCar& car : TrafficCars()) {
        std::string name(car.name);
        a.traffic.push_back(BuildCarModel(car.shape, car.paint, name.c_str()));
        a.trafficFar.push_back(
            BuildCarModel(car.shape, car.paint, (name + "_far").c_str(), CarDetail::Far).mesh);
    }
    return a;
}

}  // namespace

GameplayAssets BuildGameplayAssets() {
    std::optional<GameplayAssets>& meshes = MeshCache();
    if (!meshes) meshes = BuildGameplayMeshes();
    GameplayAssets a = *meshes;

    // The materials are new with each build: the run changes some of them (the ground's
    // colour follows the environment).
    // Road and ground carry their shading in vertex colours: a texture over surfaces this big
    // costs a software rasteriser more than the rest of the scene.
    a.road = MakeMaterial("road", Color::White());
    a.ground = MakeMaterial("ground", GroundColor(Environment::Meadow));
    a.vertexColor = MakeMaterial("vertex_color", Color::White());
    a.lampLight = MakeMaterial("lamp_light", Color::White());
    a.lampLight->emission = Color::Hex(0xfff0b8);
    a.moneyPackMaterial = MakeMaterial("money_pack", Color::White());
    a.moneyPackMaterial->emission = Color::Hex(0x4a3500);
    a.healthPackMaterial = MakeMaterial("health_pack", Color::White());
    a.healthPackMaterial->emission = Color::Hex(0x2a2a2a);
    return a;
}

}  // namespace lr
