#include "content/models/road_models.h"

#include "content/models/palette.h"
#include "content/models/road_layout.h"
#include "content/models/shape_kit.h"
#include "platform/render/mesh_builder.h"

namespace lr {

using namespace road_layout;

namespace {

constexpr float kDashLength = 3.0f;
constexpr float kDashPeriod = 8.0f;  // divides the segment length, so dashes run on seamlessly
constexpr float kDashWidth = 0.18f;
constexpr float kEdgeLineWidth = 0.2f;
// Long pieces are cut this short, so fog worked out per corner stays true along them.
constexpr float kPieceLength = 10.0f;
// The asphalt's shading grid: four-unit cells, darkest corners at this share of the colour.
// The software rasteriser pays for every triangle in every screen tile it touches, and the
// asphalt fills half the screen: a coarser grid saved a twentieth of the frame and looks the
// same. Cells stay well under an eighth of the fog range, so fog per corner stays true.
constexpr int kAsphaltColumns = 4;
constexpr int kAsphaltRows = 10;
constexpr float kAsphaltDarkest = 0.8f;

// Sign that turns "towards the road" into lamp-local x for the left or right lamp.
float TowardRoad(bool left) {
    return left ? 1.0f : -1.0f;
}

}  // namespace

MeshRef BuildRoadSurfaceMesh() {
    MeshBuilder b;
    const float length = kSegmentLength;
    shapes::ShadedGrid(b, {kAsphaltHalfWidth * 2.0f, length}, {0, 0, length * 0.5f},
                       kAsphaltColumns, kAsphaltRows, palette::kAsphalt, kAsphaltDarkest, 11);

    const float lift = kMarkingLift * 0.5f;
    for (int divider = 1; divider < kLaneCount; ++divider) {
        float x = -kLanesHalfWidth + kLaneWidth * static_cast<float>(divider);
        for (float z = 0; z + 0.01f < length; z += kDashPeriod) {
            b.Box({kDashWidth, kMarkingLift, kDashLength},
                  {x, lift, z + (kDashPeriod - kDashLength) * 0.5f + kDashLength * 0.5f},
                  palette::kMarkingWhite);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (kLanesHalfWidth + kEdgeLineWidth * 0.5f + 0.05f);
        shapes::LongBox(b, {kEdgeLineWidth, kMarkingLift, length}, {x, lift, length * 0.5f},
                        side < 0 ? palette::kMarkingYellow : palette::kMarkingWhite, kPieceLength);
        // The kerb runs a little below the ground so no gap shows at its foot.
        float kerbX = side * (kAsphaltHalfWidth + kKerbWidth * 0.5f);
        shapes::LongBox(b, {kKerbWidth, kKerbHeight + 0.3f, length},
                        {kerbX, (kKerbHeight - 0.3f) * 0.5f, length * 0.5f}, palette::kConcrete,
                        kPieceLength);
        shapes::LongBox(b, {0.12f, 0.06f, length},
                        {side * (kAsphaltHalfWidth + 0.06f), kKerbHeight + 0.03f, length * 0.5f},
                        palette::kConcreteDark, kPieceLength);
    }
    return b.Build("road_surface");
}

MeshRef BuildLaneStripMesh() {
    MeshBuilder b;
    // Worn tracks: only their top shows, shaded like the asphalt around them.
    for (float side : {-1.0f, 1.0f})
        shapes::ShadedGrid(b, {0.55f, kSegmentLength}, {side * 0.85f, 0.017f, 0}, 1, 4,
                           palette::kAsphaltWorn, kAsphaltDarkest, side < 0 ? 5 : 7);
    return b.Build("lane_strip");
}

MeshRef BuildGuardRailMesh() {
    MeshBuilder b;
    const float base = kKerbHeight;
    const float postSpacing = 4.0f;
    for (float z = postSpacing * 0.5f; z < kSegmentLength; z += postSpacing)
        b.Box({0.14f, 0.95f, 0.14f}, {0, base + 0.475f, z}, palette::kRailPost);
    for (float side : {-1.0f, 1.0f}) {
        float x = side * 0.13f;
        shapes::LongBox(b, {0.1f, 0.34f, kSegmentLength}, {x, base + 0.68f, kSegmentLength * 0.5f},
                        palette::kRailSteel, kPieceLength);
        shapes::LongBox(b, {0.08f, 0.06f, kSegmentLength}, {x, base + 0.68f, kSegmentLength * 0.5f},
                        shapes::Shade(palette::kRailSteel, 0.8f), kPieceLength);
        for (float z = 6.0f; z < kSegmentLength; z += 8.0f)
            b.Box({0.04f, 0.12f, 0.3f}, {side * 0.2f, base + 0.68f, z}, palette::kReflectorRed);
    }
    return b.Build("guard_rail");
}

Vec3 LampPoleCenter(bool left) {
    float x = TowardRoad(left) * (kGroundOffset + kLampStep - kLampPostX);
    return {x, kLampHeight * 0.5f, 0};
}

MeshRef BuildLampPostMesh(bool left) {
    MeshBuilder b;
    const float s = TowardRoad(left);
    const float x = LampPoleCenter(left).x;
    b.Box({0.7f, 0.35f, 0.7f}, {x, 0.175f, 0}, palette::kConcreteDark);
    shapes::Frustum(b, {x, 0.35f, 0}, 0.17f, 0.11f, kLampHeight - 0.35f, 8, palette::kLampPole);
    // The arm leans out over the shoulder and carries the housing at its tip.
    const float armLength = 2.8f;
    b.SetTransform({x + s * armLength * 0.5f, kLampHeight - 0.05f, 0}, {0, 0, s * 4.0f});
    b.Box({armLength, 0.12f, 0.14f}, {}, palette::kLampPole);
    b.SetTransform(Mat4::Identity());
    b.Box({1.1f, 0.22f, 0.5f}, {x + s * (armLength + 0.2f), kLampHeight + 0.12f, 0},
          palette::kLampHousing);
    return b.Build(left ? "lamp_post_left" : "lamp_post_right");
}

MeshRef BuildLampHeadMesh(bool left) {
    MeshBuilder b;
    const float s = TowardRoad(left);
    const float x = LampPoleCenter(left).x + s * (2.8f + 0.2f);
    b.Box({0.9f, 0.08f, 0.36f}, {x, kLampHeight - 0.02f, 0}, palette::kLampLight);
    return b.Build(left ? "lamp_head_left" : "lamp_head_right");
}

}  // namespace lr
