#include "content/models/road_models.h"

#include <vector>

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
// The asphalt's shading: ten-unit rows, darkest corners at this share of the colour. The
// software rasteriser pays for every triangle in every screen tile it touches, and the asphalt
// fills half the screen: few big triangles are cheapest. Rows stay well under an eighth of the
// fog range, so fog per corner stays true.
constexpr int kAsphaltRows = 4;
constexpr float kAsphaltDarkest = 0.8f;
// Tyre tracks worn into each lane, either side of its centre.
constexpr float kTrackOffset = 0.85f;
constexpr float kTrackWidth = 0.55f;
// The lamp's arm reaches this far from the pole; the housing at its tip is this long.
constexpr float kLampArmLength = 2.8f;
constexpr float kLampHousingLength = 1.1f;

// Sign that turns "towards the road" into lamp-local x for the left or right lamp.
float TowardRoad(bool left) {
    return left ? 1.0f : -1.0f;
}

}  // namespace

MeshRef BuildRoadSurfaceMesh() {
    MeshBuilder b;
    const float length = kSegmentLength;
    // The asphalt in bands across, the tracks among them in their own colour: no strip laid
    // over the asphalt, so no pixel of it is drawn twice.
    std::vector<shapes::Band> bands;
    float x = -kAsphaltHalfWidth;
    auto bandTo = [&](float to, Color color) {
        bands.push_back({x, to, color});
        x = to;
    };
    for (int lane = 0; lane < kLaneCount; ++lane) {
        float center = LaneCenterX(lane);
        for (float side : {-1.0f, 1.0f}) {
            float inner = center + side * (kTrackOffset - kTrackWidth * 0.5f);
            float outer = center + side * (kTrackOffset + kTrackWidth * 0.5f);
            bandTo(side < 0 ? outer : inner, palette::kAsphalt);
            bandTo(side < 0 ? inner : outer, palette::kAsphaltWorn);
        }
    }
    bandTo(kAsphaltHalfWidth, palette::kAsphalt);
    shapes::ShadedBands(b, bands, 0, 0, length, kAsphaltRows, kAsphaltDarkest, 11);

    for (float side : {-1.0f, 1.0f}) {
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

MeshRef BuildLaneMarkingsMesh() {
    MeshBuilder b;
    // Flat on the asphalt: their sides would be a fraction of a pixel high.
    const Vec3 anchor{LaneCenterX(0), 0, kSegmentLength * 0.5f};
    auto paint = [&](float x, float z, float width, float length, Color color) {
        b.Plane({width, length}, Vec3{x, kMarkingLift, z} - anchor, {1, 1}, color);
    };
    for (int divider = 1; divider < kLaneCount; ++divider) {
        float x = -kLanesHalfWidth + kLaneWidth * static_cast<float>(divider);
        for (float z = 0; z + 0.01f < kSegmentLength; z += kDashPeriod)
            paint(x, z + kDashPeriod * 0.5f, kDashWidth, kDashLength, palette::kMarkingWhite);
    }
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (kLanesHalfWidth + kEdgeLineWidth * 0.5f + 0.05f);
        Color color = side < 0 ? palette::kMarkingYellow : palette::kMarkingWhite;
        for (float z = 0; z + 0.01f < kSegmentLength; z += kPieceLength)
            paint(x, z + kPieceLength * 0.5f, kEdgeLineWidth, kPieceLength, color);
    }
    return b.Build("lane_markings");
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
        // Reflectors: flat panels on the beam's outer face (a box's other faces would be a
        // fraction of a pixel).
        for (float z = 6.0f; z < kSegmentLength; z += 8.0f) {
            b.SetTransform({side * 0.2f, base + 0.68f, z}, {0, 0, -90.0f * side});
            b.Plane({0.16f, 0.3f}, {}, {1, 1}, palette::kReflectorRed);
        }
        b.SetTransform(Mat4::Identity());
    }
    return b.Build("guard_rail");
}

Vec3 LampPoleCenter(bool left) {
    float x = TowardRoad(left) * (kGroundOffset + kLampStep - kLampPostX);
    return {x, kLampHeight * 0.5f, 0};
}

void LampArm(bool left, Vec3& poleEnd, Vec3& housingEnd) {
    const float s = TowardRoad(left), x = LampPoleCenter(left).x;
    poleEnd = {x, kLampHeight - 0.05f, 0};
    housingEnd = {x + s * (kLampArmLength + 0.2f - kLampHousingLength * 0.5f - 0.6f), kLampHeight,
                  0};
}

MeshRef BuildLampPostMesh(bool left) {
    MeshBuilder b;
    const float s = TowardRoad(left);
    const float x = LampPoleCenter(left).x;
    b.Box({0.7f, 0.35f, 0.7f}, {x, 0.175f, 0}, palette::kConcreteDark);
    shapes::Frustum(b, {x, 0.35f, 0}, 0.17f, 0.11f, kLampHeight - 0.35f, 8, palette::kLampPole);
    // The arm leans out over the shoulder and carries the housing at its tip.
    b.SetTransform({x + s * kLampArmLength * 0.5f, kLampHeight - 0.05f, 0}, {0, 0, s * 4.0f});
    b.Box({kLampArmLength, 0.12f, 0.14f}, {}, palette::kLampPole);
    b.SetTransform(Mat4::Identity());
    b.Box({kLampHousingLength, 0.22f, 0.5f},
          {x + s * (kLampArmLength + 0.2f), kLampHeight + 0.12f, 0}, palette::kLampHousing);
    return b.Build(left ? "lamp_post_left" : "lamp_post_right");
}

MeshRef BuildLampHeadMesh(bool left) {
    MeshBuilder b;
    const float s = TowardRoad(left);
    const float x = LampPoleCenter(left).x + s * (kLampArmLength + 0.2f);
    b.Box({0.9f, 0.08f, 0.36f}, {x, kLampHeight - 0.02f, 0}, palette::kLampLight);
    return b.Build(left ? "lamp_head_left" : "lamp_head_right");
}

}  // namespace lr
