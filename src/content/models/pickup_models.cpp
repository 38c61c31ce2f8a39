/*
 * Builds the two pickup meshes from plain boxes and cylinders around the origin. Markings are
 * solids slightly deeper than what they sit on, which lifts them clear of its faces. Both models
 * stay within the 0.8 half size of their trigger boxes.
 */
#include "content/models/pickup_models.h"

#include "content/models/palette.h"
#include "platform/render/mesh_builder.h"

namespace lr {

MeshRef BuildMoneyPackMesh() {
    MeshBuilder b;
    b.Cylinder(0.74f, 0.2f, 18, Axis::Z, {}, palette::kGoldDark);
    // A depth of 0.26 against the ring's 0.2 lifts this face 0.03 above the ring on each side.
    b.Cylinder(0.64f, 0.26f, 18, Axis::Z, {}, palette::kGold);
    // The "$": an S of five bars with a stroke through it, proud of both faces.
    const Color ink = palette::kGoldDark;
    const float d = 0.34f, t = 0.09f;
    b.Box({0.5f, t, d}, {0, 0.3f, 0}, ink);
    b.Box({0.5f, t, d}, {0, 0, 0}, ink);
    b.Box({0.5f, t, d}, {0, -0.3f, 0}, ink);
    b.Box({t, 0.3f, d}, {-0.205f, 0.15f, 0}, ink);
    b.Box({t, 0.3f, d}, {0.205f, -0.15f, 0}, ink);
    // The stub ends at y = 0.14, above the middle bar's top edge at 0.045; that gap keeps the S
    // open.
    b.Box({t, 0.2f, d}, {0.205f, 0.24f, 0}, ink);
    b.Box({t, 0.2f, d}, {-0.205f, -0.24f, 0}, ink);
    b.Box({0.07f, 0.9f, d + 0.02f}, {0, 0, 0}, ink);
    // A rim of light catches the eye at the edge of the face.
    b.Cylinder(0.76f, 0.08f, 18, Axis::Z, {0, 0, 0}, palette::kGoldLight);
    return b.Build("money_pack");
}

MeshRef BuildHealthPackMesh() {
    MeshBuilder b;
    const Vec3 size{1.15f, 0.85f, 0.8f};
    b.Box(size, {}, palette::kKitWhite);
    b.Box({size.x + 0.02f, 0.08f, size.z + 0.02f}, {0, -0.3f, 0}, Color::Hex(0xd8dde2));
    // Handle on top.
    b.Box({0.5f, 0.08f, 0.12f}, {0, size.y * 0.5f + 0.2f, 0}, palette::kBumper);
    for (float s : {-1.0f, 1.0f})
        b.Box({0.08f, 0.2f, 0.12f}, {s * 0.22f, size.y * 0.5f + 0.1f, 0}, palette::kBumper);
    const Color red = palette::kKitRed;
    const float arm = 0.56f, bar = 0.17f, proud = 0.03f;
    for (float s : {-1.0f, 1.0f}) {
        // Half the case, 0.4, plus half the plate, 0.015, gives 0.415, so the plate's back lies on
        // the case.
        float z = s * (size.z * 0.5f + proud * 0.5f);
        b.Box({arm, bar, proud}, {0, 0.02f, z}, red);
        b.Box({bar, arm, proud}, {0, 0.02f, z}, red);
        float x = s * (size.x * 0.5f + proud * 0.5f);
        b.Box({proud, bar, arm * 0.9f}, {x, 0.02f, 0}, red);
        b.Box({proud, arm * 0.9f, bar}, {x, 0.02f, 0}, red);
    }
    float y = size.y * 0.5f + proud * 0.5f;
    // Moved to z = -0.2 and shortened, this cross clears the handle's posts.
    b.Box({arm, proud, bar}, {0, y, -0.2f}, red);
    b.Box({bar, proud, arm * 0.6f}, {0, y, -0.2f}, red);
    return b.Build("health_pack");
}

}  // namespace lr
