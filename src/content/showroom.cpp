/*
 * Builds the 3D set the shop's cars stand on: light and fog, a floor disc, a turntable with a
 * glowing band, and a camera. BuildShowroom writes the scene's render settings, adds the three
 * generated meshes and returns the camera object, so the caller can attach its own framing. The
 * floor's pool of light is baked into vertex colours around the origin, separate from the scene's
 * real light.
 */
#include "content/showroom.h"

#include <cmath>

#include "content/gameplay_assets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace lr {
namespace {

constexpr Color kBackdropTop = Color::Hex(0x141a33);
constexpr Color kBackdropHorizon = Color::Hex(0x3a3f6b);
constexpr Color kFloorLit = Color::Hex(0xaeb2c8);
constexpr Color kFloorDark = Color::Hex(0x2c3156);
constexpr float kFloorRadius = 70.0f;
constexpr float kTurntableRadius = 3.3f;

void SetStudioLight(Scene& scene) {
    RenderSettings& rs = scene.Extension<RenderSettings>();
    rs.skyTopColor = kBackdropTop;
    rs.skyHorizonColor = kBackdropHorizon;
    // The floor's far edge melts into the backdrop.
    rs.fog = true;
    // Keep this equal to the sky's horizon colour; with any other the distant floor would stand
    // out against the backdrop.
    rs.fogColor = kBackdropHorizon;
    rs.fogStart = 18.0f;
    rs.fogEnd = 60.0f;
    // A key light from above and in front of the car, a cool fill from the studio.
    rs.lightDirection = Vec3(0.35f, -1.0f, 0.6f).Normalized();
    rs.lightColor = Color{1.0f, 0.98f, 0.94f, 1};
    rs.ambientColor = Color{0.46f, 0.48f, 0.6f, 1};
}

/// The floor: rings around the stage, bright in the pool of light and darkening outwards.
MeshRef BuildFloorMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "showroom_floor";
    constexpr int kSides = 48;
    // The rings lie closer together near the middle, where the brightness changes fastest, since
    // colours are only blended between vertices.
    constexpr float kRings[] = {0, 4.5f, 8, 12, 18, 28, 42, kFloorRadius};
    constexpr int kRingCount = static_cast<int>(std::size(kRings));
    for (int r = 0; r < kRingCount; ++r) {
        float radius = kRings[r];
        // Falls from 1 at the centre to about 0.71 at radius 4.5, 0.09 at 12 and under 0.01 at 18,
        // so the outer rings are practically kFloorDark.
        float light = std::exp(-radius * radius / 60.0f);
        Color c = Lerp(kFloorDark, kFloorLit, light);
        // The centre is a single vertex and the other rings have 48 each, 1 + 7 * 48 = 337 in all.
        // The index formula in `at` depends on this layout.
        int around = r == 0 ? 1 : kSides;
        for (int i = 0; i < around; ++i) {
            float a = static_cast<float>(i) / kSides * 2.0f * kPi;
            mesh->positions.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
            mesh->normals.push_back({0, 1, 0});
            mesh->colors.push_back(c);
        }
    }
    // Maps a ring and side to a vertex index. The modulo closes the circle: at(2, 48) gives 1 + 48
    // + 0 = 49, the same as at(2, 0), so callers may pass i + 1 on the last side.
    auto at = [](int ring, int i) {
        return ring == 0 ? 0u : static_cast<uint32_t>(1 + (ring - 1) * kSides + (i % kSides));
    };
    // Wound so the faces point up (towards +Y).
    for (int i = 0; i < kSides; ++i) {
        mesh->indices.insert(mesh->indices.end(), {at(0, 0), at(1, i + 1), at(1, i)});
    }
    // Each side between two neighbouring rings is a quad split into two triangles. Ring 0 has no
    // quads, as the fan above joins it to ring 1, and the last ring is only ever the outer side.
    for (int r = 1; r + 1 < kRingCount; ++r)
        for (int i = 0; i < kSides; ++i) {
            mesh->indices.insert(mesh->indices.end(), {at(r, i), at(r, i + 1), at(r + 1, i + 1)});
            mesh->indices.insert(mesh->indices.end(), {at(r, i), at(r + 1, i + 1), at(r + 1, i)});
        }
    return mesh;
}

MeshRef BuildTurntableMesh() {
    MeshBuilder b;
    // Each cylinder is raised by half its own height, so it stands on the floor at y = 0 whatever
    // kStageHeight is.
    b.Cylinder(kTurntableRadius + 0.25f, showroom::kStageHeight * 0.6f, 48, Axis::Y,
               {0, showroom::kStageHeight * 0.3f, 0}, Color::Hex(0x22263f));
    b.Cylinder(kTurntableRadius, showroom::kStageHeight, 48, Axis::Y,
               {0, showroom::kStageHeight * 0.5f, 0}, Color::Hex(0xa3a7bb));
    return b.Build("turntable");
}

MeshRef BuildGlowRingMesh() {
    MeshBuilder b;
    // Sized between the turntable's two cylinders: wider than the top by 0.1 but narrower than the
    // base, and taller than the base (0.8 against 0.6 of the stage height). It therefore shows as
    // a thin band just above the base.
    b.Cylinder(kTurntableRadius + 0.1f, showroom::kStageHeight * 0.8f, 48, Axis::Y,
               {0, showroom::kStageHeight * 0.4f, 0}, Color::White());
    return b.Build("turntable_glow");
}

SceneObject& AddMesh(Scene& scene, const char* name, MeshRef mesh, MaterialRef material) {
    SceneObject& object = scene.CreateObject(name);
    object.AddComponent<MeshHolder>(std::move(mesh));
    object.AddComponent<Renderer>(std::move(material));
    return object;
}

SceneObject& BuildCamera(Scene& scene, const ShowroomFraming& framing) {
    SceneObject& object = scene.CreateObject("MainCamera");
    object.SetTag("MainCamera");
    object.SetPosition(framing.cameraPosition);
    object.SetEulerAngles(ShowroomCameraAngles(framing));
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = framing.fieldOfView;
    camera.nearClip = 0.5f;
    // Must reach past the floor's far edge: a camera 15.5 units back from the centre has it about
    // 86 units away.
    camera.farClip = 120.0f;
    return object;
}

}  // namespace

Vec3 ShowroomCameraAngles(const ShowroomFraming& framing) {
    Vec3 look = framing.lookAt - framing.cameraPosition;
    float flat = std::sqrt(look.x * look.x + look.z * look.z);
    // Looking down is a positive pitch, hence the minus. A camera 2.7 above its target and 13 away
    // along the ground gets atan2(2.7, 13), about 11.7 degrees.
    float pitch = std::atan2(-look.y, flat) * kRadToDeg;
    // Yaw is measured from +Z towards +X, so a target straight ahead along +Z gives 0. Using atan2
    // keeps the angle right for targets on the -Z side too.
    float yaw = std::atan2(look.x, look.z) * kRadToDeg;
    return {pitch, yaw, 0};
}

SceneObject& BuildShowroom(Scene& scene, const ShowroomFraming& framing) {
    SetStudioLight(scene);
    AddMesh(scene, "Floor", BuildFloorMesh(), MakeMaterial("showroom_floor", Color::White()));
    AddMesh(scene, "Turntable", BuildTurntableMesh(), MakeMaterial("turntable", Color::White()));
    MaterialRef glow = MakeMaterial("turntable_glow", Color::Hex(0x39d0ff));
    glow->emission = Color::Hex(0x1f9fd0);
    AddMesh(scene, "TurntableGlow", BuildGlowRingMesh(), glow);
    return BuildCamera(scene, framing);
}

}  // namespace lr
