#pragma once
// The meshes and materials of the gameplay scene, shared by every template and clone (so
// identical pieces draw as one instanced batch).

#include <array>
#include <vector>

#include "content/models/car_models.h"
#include "content/models/scenery_models.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace lr {

struct GameplayAssets {
    MeshRef roadSurface, laneMarkings, guardRail;
    MeshRef groundPlane;
    /// props[environment][side][variant]
    std::array<std::array<std::array<MeshRef, kGroundVariants>, 2>, kEnvironmentCount> props;
    /// The same with PropDetail::Far, drawn for pieces past tuning::kPropFarDistance.
    std::array<std::array<std::array<MeshRef, kGroundVariants>, 2>, kEnvironmentCount> propsFar;
    MeshRef lampPost[2], lampHead[2];  ///< [0] left, [1] right
    MeshRef moneyPack, healthPack;
    /// One per traffic look, in TrafficCars() order.
    std::vector<CarModel> traffic;
    /// The same cars with CarDetail::Far, drawn past tuning::kCarFarDistance.
    std::vector<MeshRef> trafficFar;

    MaterialRef road;         ///< plain white over the asphalt's shaded vertex colours
    MaterialRef ground;       ///< shared by every ground plane; its colour is the environment's
    MaterialRef vertexColor;  ///< plain white: props, rails, lamp posts, cars
    MaterialRef lampLight;    ///< emissive lamp panels
    MaterialRef moneyPackMaterial, healthPackMaterial;  ///< with a little glow so they pop
};

/// Every mesh and material of the gameplay scene: the meshes are built by an engine's first
/// call and shared by its later ones (never change them), the materials are new each time.
GameplayAssets BuildGameplayAssets();

/// A new material of `color` (optionally textured).
MaterialRef MakeMaterial(const char* name, Color color, TextureRef texture = {});

}  // namespace lr
