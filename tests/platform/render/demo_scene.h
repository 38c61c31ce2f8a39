/*
 * Places boxes, cylinders and planes along +Z as a stretch of road and hands back pointers to the
 * parts a caller may drive. The mesh functions each finish one mesh with its base near y = 0;
 * AddRenderer hangs a mesh and a material on a new object, and BuildDemoScene does that in rows.
 * Meshes and materials are made once and passed to many renderers. Positions come from index
 * arithmetic, so the same length gives the same layout.
 */
#pragma once
// A small highway scene for render tests and the render benchmark: road with lane dashes,
// meadow, guard rails, lamps, trees and a few cars, in the game's look.

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace lr::demo {

inline MaterialRef MakeMaterial(Color color, TextureRef texture = {}, Vec2 scale = {1, 1}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->mainTexture = std::move(texture);
    m->textureScale = scale;
    return m;
}

// Returns the renderer rather than the object, so a caller can go on to set shadows or, through
// Object(), the scale.
inline Renderer& AddRenderer(Scene& scene, const char* name, const MeshRef& mesh,
                             const MaterialRef& material, Vec3 position, Vec3 euler = {},
                             SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.SetPosition(position);
    o.SetEulerAngles(euler);
    o.AddComponent<MeshHolder>(mesh);
    return o.AddComponent<Renderer>(material);
}

inline MeshRef CarMesh(bool van) {
    MeshBuilder b;
    const Color glass{0.22f, 0.28f, 0.36f}, tyre{0.09f, 0.09f, 0.1f};
    float length = van ? 4.6f : 4.0f;
    b.Box({1.8f, 0.55f, length}, {0, 0.55f, 0});
    if (van) {
        b.Box({1.7f, 0.85f, 3.2f}, {0, 1.25f, -0.5f});
        b.Box({1.72f, 0.4f, 0.05f}, {0, 1.35f, 1.11f}, glass);
    } else {
        // The cabin spans z -1.15 to 0.45 and the wedge 0.45 to 1.05, so the windscreen starts
        // where the cabin ends.
        b.Box({1.5f, 0.45f, 1.6f}, {0, 1.05f, -0.35f}, glass);
        b.Wedge({1.5f, 0.45f, 0.6f}, {0, 1.05f, 0.75f}, glass);
        b.Box({1.52f, 0.08f, 1.5f}, {0, 1.3f, -0.35f});
    }
    // The axle height equals the wheel radius, 0.36, so the tyres rest on y = 0.
    for (float x : {-0.82f, 0.82f})
        for (float z : {-length * 0.3f, length * 0.3f})
            b.Cylinder(0.36f, 0.3f, 10, Axis::X, {x, 0.36f, z}, tyre);
    // Pale lamps at +Z and red ones at -Z: the car faces +Z, the way the demo camera looks.
    for (float x : {-0.6f, 0.6f}) {
        b.Box({0.35f, 0.15f, 0.05f}, {x, 0.62f, length * 0.5f}, {1.0f, 0.97f, 0.8f});
        b.Box({0.35f, 0.15f, 0.05f}, {x, 0.62f, -length * 0.5f}, {0.9f, 0.1f, 0.1f});
    }
    return b.Build(van ? "van" : "car");
}

inline MeshRef TreeMesh() {
    MeshBuilder b;
    // Each tier overlaps the one below by 0.1: the trunk ends at 1.2 and the first crown starts at
    // 1.1.
    b.Cylinder(0.18f, 1.2f, 6, Axis::Y, {0, 0.6f, 0}, Color::Hex(0x7a5230));
    b.Cylinder(1.2f, 1.2f, 7, Axis::Y, {0, 1.7f, 0}, Color::Hex(0x3f9a3a));
    b.Cylinder(0.85f, 1.0f, 7, Axis::Y, {0, 2.7f, 0}, Color::Hex(0x4cae44));
    b.Cylinder(0.45f, 0.8f, 7, Axis::Y, {0, 3.5f, 0}, Color::Hex(0x58bd4f));
    return b.Build("tree");
}

inline MeshRef LampMesh() {
    MeshBuilder b;
    const Color metal = Color::Hex(0x9aa4ad);
    b.Cylinder(0.12f, 6.0f, 8, Axis::Y, {0, 3.0f, 0}, metal);
    // The arm reaches towards -X only, which is why BuildDemoScene turns the lamps on one side.
    b.Box({1.6f, 0.12f, 0.12f}, {-0.75f, 6.0f, 0}, metal);
    b.Box({0.6f, 0.16f, 0.3f}, {-1.45f, 5.95f, 0}, metal);
    return b.Build("lamp");
}

inline MeshRef RailMesh(float length) {
    MeshBuilder b;
    const Color steel = Color::Hex(0xc4ccd4);
    b.Box({0.12f, 0.32f, length}, {0, 0.7f, 0}, steel);
    // Posts at the quarter points stay evenly spaced across joined segments: 4 apart for a length
    // of 8.
    for (float z : {-length * 0.25f, length * 0.25f})
        b.Box({0.14f, 0.75f, 0.14f}, {0.08f, 0.37f, z}, Color::Hex(0x8a939c));
    return b.Build("rail");
}

// The pointers refer to components of the scene that was built into, so they are of use only while
// those live.
struct DemoScene {
    Camera* camera = nullptr;
    std::vector<Renderer*> cars;
    int rendererCount = 0;
};

/// Builds the highway: `length` units of road ahead of a camera behind and above the start.
inline DemoScene BuildDemoScene(Scene& scene, float length = 320.0f) {
    DemoScene demo;
    RenderSettings& rs = scene.Extension<RenderSettings>();
    rs.fogStart = 50.0f;
    rs.fogEnd = 170.0f;

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetPosition({0.0f, 5.0f, -9.0f});
    cameraObject.SetEulerAngles({13.0f, 0, 0});
    demo.camera = &cameraObject.AddComponent<Camera>();

    auto grass = NoiseTexture(128, Color::Hex(0x4a7f3a), Color::Hex(0x64994a), 8, 4, 7);
    auto asphalt = NoiseTexture(128, Color::Hex(0x4a4f57), Color::Hex(0x646a73), 16, 3, 3);
    // Centres the road so that it runs from z = -40, behind the camera, to z = length.
    float mid = length * 0.5f - 20.0f;
    AddRenderer(scene, "Ground", MakePlane({500, length + 100}),
                MakeMaterial(Color::White(), grass, {30, 30}), {0, -0.02f, mid});
    // One texture tile per 7 units both ways, so the asphalt isn't stretched at any length.
    AddRenderer(scene, "Road", MakePlane({14.0f, length + 40}),
                MakeMaterial(Color::White(), asphalt, {2, (length + 40) / 7.0f}), {0, 0, mid});
    auto paint = MakeMaterial(Color::Hex(0xf4f4ee));
    MeshRef edge = MakeBox({0.2f, 0.02f, length + 40});
    for (float x : {-6.6f, 6.6f}) AddRenderer(scene, "Edge", edge, paint, {x, 0.01f, mid});
    // The count is kept by hand: ground, road and two edges here. With the default length it ends
    // at 324.
    demo.rendererCount += 4;

    MeshRef dash = MakeBox({0.16f, 0.02f, 2.6f});
    for (float z = -10; z < length; z += 8.0f)
        for (float x : {-3.5f, 0.0f, 3.5f}) {
            AddRenderer(scene, "Dash", dash, paint, {x, 0.01f, z});
            ++demo.rendererCount;
        }

    MeshRef rail = RailMesh(8.0f);
    auto railMaterial = MakeMaterial(Color::White());
    for (float z = -10; z < length; z += 8.0f)
        for (float x : {-7.6f, 7.6f}) {
            // Moved by half a segment, so each rail starts at z and meets the next.
            AddRenderer(scene, "Rail", rail, railMaterial, {x, 0, z + 4.0f});
            ++demo.rendererCount;
        }

    MeshRef lamp = LampMesh();
    // The offset is baked into the mesh, so the head can share the lamp's position and yaw and
    // still hang under its arm.
    MeshRef lampHead = MakeBox({0.5f, 0.06f, 0.22f}, {-1.45f, 5.86f, 0});
    auto lampMaterial = MakeMaterial(Color::White());
    auto glow = MakeMaterial(Color::Hex(0xfff3c4));
    glow->emission = Color::Hex(0xfff0b0);
    for (float z = 10; z < length; z += 40.0f)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 p{side * 8.3f, 0, z};
            Vec3 yaw{0, side > 0 ? 0.0f : 180.0f, 0};
            AddRenderer(scene, "Lamp", lamp, lampMaterial, p, yaw);
            AddRenderer(scene, "LampHead", lampHead, glow, p, yaw);
            demo.rendererCount += 2;
        }

    MeshRef tree = TreeMesh();
    auto treeMaterial = MakeMaterial(Color::White());
    for (int i = 0; i * 9.0f < length; ++i)
        for (float side : {-1.0f, 1.0f}) {
            float z = static_cast<float>(i) * 9.0f + (side > 0 ? 3.0f : 0.0f);
            // The remainders scatter trees repeatably between 12 and 22 units out, clear of rails
            // and lamps: i = 1, 2, 3 give 16, 20, 13.
            float x = side * (12.0f + static_cast<float>((i * 37) % 11));
            Renderer& r = AddRenderer(scene, "Tree", tree, treeMaterial, {x, 0, z},
                                      {0, static_cast<float>(i * 53 % 360), 0});
            float s = 0.8f + static_cast<float>((i * 29) % 7) * 0.1f;
            r.Object().SetLocalScale({s, s, s});
            ++demo.rendererCount;
        }

    const unsigned colors[] = {0xe8453c, 0x2f7fe0, 0xf2c12e, 0xf6f6f6, 0x38b26b, 0x8e5bd6};
    MeshRef car = CarMesh(false), van = CarMesh(true);
    auto carMaterial = MakeMaterial(Color::White());
    // Lane centres: dashes at 0 and 3.5 put them at 1.75 and 5.25.
    const Vec3 spots[] = {{1.75f, 0, 2},   {-1.75f, 0, 14}, {5.25f, 0, 24},
                          {-5.25f, 0, 36}, {1.75f, 0, 48},  {-1.75f, 0, 70}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        Renderer& r = AddRenderer(scene, "Car", i % 3 == 2 ? van : car, carMaterial, spots[i]);
        r.GetMaterial().color = Color::Hex(colors[i % std::size(colors)]);
        r.castShadow = true;
        demo.cars.push_back(&r);
        ++demo.rendererCount;
    }
    return demo;
}

}  // namespace lr::demo
