/*
 * Builds each car as a single vertex-coloured mesh out of extruded side profiles, boxes, slabs and
 * wheels. The dispatcher at the end picks a body style; that function fills a MeshBuilder, adds
 * the shared parts (stripes, spoiler, lights, wheels) and passes it to Car, which bakes the mesh
 * and adds size and trail anchors. x runs across the car, y up from the ground and z towards the
 * nose, and outlines are written as (z, y). Parts overlap or stand out by a few hundredths on
 * purpose, so that no two faces share a plane and flicker. Detail level affects the wheels only.
 */
#include "content/models/car_models.h"

#include <cmath>
#include <vector>

#include "content/models/palette.h"
#include "content/models/shape_kit.h"
#include "platform/render/mesh_builder.h"

namespace lr {
namespace {

using Outline = std::vector<Vec2>;  // side profile: (z, y)

// A side profile extruded across the car.
void Profile(MeshBuilder& b, const Outline& outline, float width, Color color, float x = 0) {
    b.Extrusion(outline, width, Axis::X, {x, 0, 0}, color);
}

// A thin slab lying on the profile edge from `a` to `b` (z, y), lifted by half its thickness.
void SlabOn(MeshBuilder& b, Vec2 a, Vec2 c, float width, float thickness, Color color,
            float x = 0) {
    // In outline terms d.x is the run along z and d.y is the rise.
    Vec2 d = c - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // An edge this short has no usable direction to normalise, so it gets no slab.
    if (len < 1e-4f) return;
    // Perpendicular to the edge, then flipped if it points down, so the slab lands on the outside
    // whichever end is given first. The van's windscreen runs (-0.6, 0.72), which gives (0, -0.6,
    // -0.72) before scaling; flipped, it points up and forward.
    Vec3 normal = Vec3{0, d.x, -d.y}.Normalized();
    if (normal.y < 0) normal = -normal;
    Vec3 mid{x, (a.y + c.y) * 0.5f, (a.x + c.x) * 0.5f};
    // Tilts the box so that its length follows the edge. A roof edge given front to back comes out
    // as a half turn, which makes no difference to a symmetric box.
    float pitch = -std::atan2(d.y, d.x) * kRadToDeg;
    b.SetTransform(mid + normal * (thickness * 0.5f), {pitch, 0, 0});
    b.Box({width, thickness, len}, {}, color);
    // The transform stays on the builder, so without this reset the parts added next would be
    // tilted and shifted as well.
    b.SetTransform(Mat4::Identity());
}

// Each entry of `axles` is a z position that gets one tyre on either side, so a body can have more
// than two axles.
struct Wheels {
    float radius;
    float width;  // car width: tyres sit just inside it
    std::vector<float> axles;
};

void AddWheels(MeshBuilder& b, const Wheels& w, CarDetail detail) {
    for (float z : w.axles) {
        for (float side : {-1.0f, 1.0f}) {
            // On the sedan, 1.86 wide, the tyre's centre is at 0.79. With half its 0.34 thickness
            // it reaches 0.96, or 0.03 beyond the side panel at 0.93, and so shows against the
            // flat flank.
            float x = side * (w.width * 0.5f - 0.14f);
            if (detail == CarDetail::Far) {
                // Wheels are two thirds of a car's triangles. From afar a tyre of six sides
                // (a corner under it, on the ground, as with ten) looks round, and of the hub
                // only its outer face shows.
                b.Cylinder(w.radius, 0.34f, 6, Axis::X, {x, w.radius, z}, palette::kTyre);
                // 0.18 is half the length of the near hub, so the disc lies where that hub's outer
                // face would be, 0.01 in front of the tyre.
                b.Disc(w.radius * 0.52f, 6, Axis::X, {x + side * 0.18f, w.radius, z}, side,
                       palette::kHub);
                continue;
            }
            // Centred one radius above the ground, so that the tyre touches y = 0. The hub is 0.02
            // longer than the tyre and stands 0.01 proud on both faces.
            b.Cylinder(w.radius, 0.34f, 10, Axis::X, {x, w.radius, z}, palette::kTyre);
            b.Cylinder(w.radius * 0.52f, 0.36f, 8, Axis::X, {x, w.radius, z}, palette::kHub);
        }
    }
}

// Head and tail lights, bumpers and a grille on the car's nose at `front` and tail at `back`.
void AddLightsAndBumpers(MeshBuilder& b, float width, float front, float back, float headY,
                         float tailY, float bumperY, Color trim) {
    // `front` and `back` are the z of the lamp centres, so half of each lamp's depth stands out of
    // the body. Pass the body's z at lamp height: the sedan's nose is at about 2.24 at y 0.74.
    for (float side : {-1.0f, 1.0f}) {
        b.Box({0.42f, 0.17f, 0.08f}, {side * (width * 0.5f - 0.32f), headY, front},
              palette::kHeadlight);
        b.Box({0.38f, 0.16f, 0.08f}, {side * (width * 0.5f - 0.3f), tailY, back},
              palette::kTaillight);
    }
    // Its face is 0.005 behind the lamps' faces, so the lamps cover it where they meet on a narrow
    // body. On the sedan the grille reaches x 0.42 and the lamps begin at 0.40.
    b.Box({width * 0.45f, 0.14f, 0.06f}, {0, headY - 0.02f, front + 0.005f}, palette::kBumper);
    // The outer face ends level with the lamps, 0.04 past `front`, and the ends stick out 0.02
    // beyond each side of the body.
    b.Box({width + 0.04f, 0.2f, 0.16f}, {0, bumperY, front - 0.04f}, trim);
    b.Box({width + 0.04f, 0.2f, 0.16f}, {0, bumperY, back + 0.04f}, trim);
}

// Lays two parallel stripes, each from 0.11 to 0.33 off the centre line, on every edge given. The
// edges repeat points of the body outline by hand, so a changed outline needs its stripes changed
// too.
void AddStripes(MeshBuilder& b, const std::vector<std::pair<Vec2, Vec2>>& edges, Color stripe) {
    // A stripe colour with no alpha means a car without stripes.
    if (stripe.a <= 0) return;
    for (const auto& [a, c] : edges)
        for (float x : {-0.22f, 0.22f}) SlabOn(b, a, c, 0.22f, 0.025f, stripe, x);
}

// `y` is the top of the struts. They reach 0.26 down from there, and the blade sinks 0.01 into
// them. On the sedan, y 1.25 puts their feet at 0.99, right on the boot lid.
void Spoiler(MeshBuilder& b, float width, float z, float y, Color color) {
    for (float side : {-1.0f, 1.0f})
        b.Box({0.08f, 0.26f, 0.12f}, {side * (width * 0.5f - 0.35f), y - 0.13f, z},
              palette::kBumper);
    b.Box({width - 0.1f, 0.06f, 0.38f}, {0, y + 0.02f, z - 0.04f}, color);
}

// Finishes a model. The size is what the caller states, not a measurement of the mesh, so keep it
// in step with the outline. `rearAxle` must be the rearmost axle given to AddWheels; with the same
// 0.14 inset, the anchors end up under the centres of those tyres.
CarModel Car(const MeshBuilder& b, const char* name, float width, float height, float length,
             float rearAxle) {
    CarModel m;
    m.mesh = b.Build(name);
    m.size = {width, height, length};
    float x = width * 0.5f - 0.14f;
    m.leftTrail = {-x, 0, rearAxle};
    m.rightTrail = {x, 0, rearAxle};
    return m;
}

// --- Body styles ----------------------------------------------------------------------

CarModel Sedan(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 1.86f;
    Profile(b,
            {{-2.2f, 0.32f},
             {2.2f, 0.32f},
             {2.26f, 0.72f},
             {2.05f, 0.92f},
             {0.85f, 1.02f},
             {-1.35f, 1.04f},
             {-2.12f, 0.98f},
             {-2.26f, 0.75f}},
            w, p.body);
    // The glass cabin is 0.11 narrower than the body on each side. Its lower corners lie slightly
    // below the body's top line, so no gap opens between them.
    Profile(b, {{0.88f, 1.0f}, {0.1f, 1.5f}, {-0.85f, 1.5f}, {-1.48f, 1.02f}}, w - 0.22f,
            palette::kGlass);
    SlabOn(b, {0.14f, 1.5f}, {-0.9f, 1.5f}, w - 0.16f, 0.07f, p.body);
    // The pillar between the doors: a box through the whole cabin, 0.02 wider than the glass on
    // each side, so one box shows on both flanks.
    b.Box({w - 0.18f, 0.46f, 0.12f}, {0, 1.26f, -0.32f}, p.body);
    // Bonnet, roof and boot lid, leaving the glass free. The roof stripe starts at 1.57 because
    // the roof slab lies on 1.5 and is 0.07 thick.
    AddStripes(b,
               {{{2.05f, 0.92f}, {0.85f, 1.02f}},
                {{0.14f, 1.57f}, {-0.9f, 1.57f}},
                {{-1.4f, 1.04f}, {-2.12f, 0.98f}}},
               p.stripe);
    if (p.spoiler) Spoiler(b, w, -1.95f, 1.25f, p.body);
    AddLightsAndBumpers(b, w, 2.24f, -2.24f, 0.74f, 0.86f, 0.42f, p.accent);
    AddWheels(b, {0.36f, w, {1.38f, -1.38f}}, detail);
    return Car(b, name, w, 1.6f, 4.5f, -1.38f);
}

CarModel Hatchback(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 1.8f;
    Profile(b,
            {{-1.95f, 0.32f},
             {1.95f, 0.32f},
             {2.0f, 0.7f},
             {1.8f, 0.9f},
             {0.85f, 1.0f},
             {-1.9f, 1.02f},
             {-1.98f, 0.8f}},
            w, p.body);
    Profile(b, {{0.88f, 0.98f}, {0.15f, 1.5f}, {-1.55f, 1.5f}, {-1.86f, 1.0f}}, w - 0.22f,
            palette::kGlass);
    SlabOn(b, {0.18f, 1.5f}, {-1.6f, 1.5f}, w - 0.16f, 0.07f, p.body);
    b.Box({w - 0.18f, 0.46f, 0.12f}, {0, 1.25f, -0.5f}, p.body);
    AddStripes(b, {{{1.8f, 0.9f}, {0.85f, 1.0f}}, {{0.18f, 1.57f}, {-1.6f, 1.57f}}}, p.stripe);
    // The blade begins at about z -1.6, where the roof slab ends, and so carries the roof line on
    // over the tail.
    if (p.spoiler) Spoiler(b, w, -1.75f, 1.62f, p.body);
    AddLightsAndBumpers(b, w, 1.98f, -1.98f, 0.72f, 0.84f, 0.42f, p.accent);
    AddWheels(b, {0.35f, w, {1.22f, -1.25f}}, detail);
    return Car(b, name, w, 1.6f, 4.0f, -1.25f);
}

CarModel Sports(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 1.96f;
    Profile(b,
            {{-2.25f, 0.28f},
             {2.25f, 0.28f},
             {2.34f, 0.5f},
             {2.15f, 0.62f},
             {0.55f, 0.86f},
             {-1.5f, 0.92f},
             {-2.2f, 0.9f},
             {-2.32f, 0.7f}},
            w, p.body);
    Profile(b, {{0.6f, 0.84f}, {-0.05f, 1.17f}, {-0.85f, 1.17f}, {-1.66f, 0.9f}}, w - 0.3f,
            palette::kGlass);
    SlabOn(b, {-0.02f, 1.17f}, {-0.88f, 1.17f}, w - 0.26f, 0.06f, p.body);
    // Side intakes behind the doors.
    for (float side : {-1.0f, 1.0f})
        b.Box({0.04f, 0.18f, 0.7f}, {side * (w * 0.5f + 0.005f), 0.6f, -0.9f}, palette::kBumper);
    // The roof edge is at 1.23, which is the slab's base of 1.17 plus its thickness of 0.06.
    AddStripes(b,
               {{{2.15f, 0.62f}, {0.55f, 0.86f}},
                {{-0.02f, 1.23f}, {-0.88f, 1.23f}},
                {{-1.55f, 0.92f}, {-2.2f, 0.9f}}},
               p.stripe);
    // Unlike on the other bodies, the spoiler matches the stripes, or the accent when there are
    // none.
    if (p.spoiler) Spoiler(b, w, -2.0f, 1.16f, p.stripe.a > 0 ? p.stripe : p.accent);
    AddLightsAndBumpers(b, w, 2.3f, -2.3f, 0.52f, 0.76f, 0.36f, p.accent);
    AddWheels(b, {0.37f, w, {1.45f, -1.42f}}, detail);
    return Car(b, name, w, 1.2f, 4.6f, -1.42f);
}

CarModel Suv(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 2.0f;
    Profile(b,
            {{-2.3f, 0.42f},
             {2.3f, 0.42f},
             {2.36f, 0.95f},
             {2.15f, 1.15f},
             {1.1f, 1.25f},
             {-2.25f, 1.27f},
             {-2.33f, 1.0f}},
            w, p.body);
    Profile(b, {{1.12f, 1.23f}, {0.45f, 1.86f}, {-2.0f, 1.86f}, {-2.2f, 1.25f}}, w - 0.2f,
            palette::kGlass);
    // The roof takes the accent colour here, so this style shows the accent on top as well as on
    // its bumpers.
    SlabOn(b, {0.48f, 1.86f}, {-2.05f, 1.86f}, w - 0.14f, 0.08f, p.accent);
    for (float z : {-0.4f, -1.35f}) b.Box({w - 0.16f, 0.62f, 0.14f}, {0, 1.55f, z}, p.body);
    for (float side : {-1.0f, 1.0f})
        b.Box({0.06f, 0.08f, 2.2f}, {side * (w * 0.5f - 0.2f), 2.0f, -0.8f}, palette::kChrome);
    // Only the bonnet gets stripes. The spoiler flag has no effect on this body, nor on the van,
    // pickup, bus or truck.
    AddStripes(b, {{{2.15f, 1.15f}, {1.1f, 1.25f}}}, p.stripe);
    AddLightsAndBumpers(b, w, 2.34f, -2.31f, 0.98f, 1.05f, 0.52f, p.accent);
    AddWheels(b, {0.45f, w, {1.45f, -1.45f}}, detail);
    return Car(b, name, w, 2.0f, 4.7f, -1.45f);
}

CarModel Van(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 2.0f;
    Profile(b,
            {{-2.45f, 0.38f},
             {2.45f, 0.38f},
             {2.5f, 0.85f},
             {2.3f, 1.1f},
             {1.55f, 1.3f},
             {0.85f, 2.15f},
             {-2.4f, 2.2f},
             {-2.48f, 2.0f}},
            w, p.body);
    SlabOn(b, {1.5f, 1.36f}, {0.9f, 2.08f}, w - 0.3f, 0.03f, palette::kGlass);
    // Side windows are extruded through the whole van, 0.02 wider than it, so a single piece shows
    // 0.01 on both flanks. Its front edge stays behind the sloping windscreen.
    Profile(b, {{1.42f, 1.4f}, {0.92f, 1.98f}, {-0.45f, 1.98f}, {-0.45f, 1.4f}}, w + 0.02f,
            palette::kGlass);
    Profile(b, {{-0.7f, 1.45f}, {-0.7f, 1.95f}, {-2.15f, 1.95f}, {-2.15f, 1.45f}}, w + 0.02f,
            palette::kGlassLight);
    b.Box({w - 0.5f, 0.5f, 0.03f}, {0, 1.7f, -2.47f}, palette::kGlass);
    // The band also runs out through nose and tail: at y 0.98 the body ends at about z 2.40 and
    // the band at 2.45. It therefore rings the van.
    Profile(b, {{2.45f, 0.98f}, {-2.47f, 0.98f}, {-2.47f, 1.12f}, {2.35f, 1.12f}}, w + 0.03f,
            p.accent);
    AddLightsAndBumpers(b, w, 2.46f, -2.47f, 0.9f, 1.4f, 0.48f, palette::kBumper);
    AddWheels(b, {0.38f, w, {1.6f, -1.6f}}, detail);
    return Car(b, name, w, 2.2f, 5.0f, -1.6f);
}

CarModel Pickup(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 2.0f;
    Profile(
        b,
        {{-2.5f, 0.42f}, {2.5f, 0.42f}, {2.56f, 0.9f}, {2.35f, 1.12f}, {1.3f, 1.2f}, {-2.5f, 1.2f}},
        w, p.body);
    Profile(b, {{1.32f, 1.18f}, {0.75f, 1.86f}, {-0.3f, 1.86f}, {-0.36f, 1.18f}}, w - 0.2f,
            palette::kGlass);
    SlabOn(b, {0.78f, 1.86f}, {-0.34f, 1.86f}, w - 0.14f, 0.08f, p.body);
    // The body below is solid up to 1.2, so the load bed is built on top of it: two sides, a
    // tailgate and a front wall, all from 1.2 to 1.54.
    for (float side : {-1.0f, 1.0f})
        b.Box({0.12f, 0.34f, 2.05f}, {side * (w * 0.5f - 0.06f), 1.37f, -1.46f}, p.body);
    b.Box({w, 0.34f, 0.12f}, {0, 1.37f, -2.44f}, p.body);
    b.Box({w - 0.2f, 0.34f, 0.1f}, {0, 1.37f, -0.42f}, p.body);
    // A dark sheet 0.02 above the body's top, which makes the space between the walls read as a
    // bed.
    b.Box({w - 0.26f, 0.02f, 1.95f}, {0, 1.21f, -1.45f}, palette::kBumper);
    AddStripes(b, {{{2.35f, 1.12f}, {1.3f, 1.2f}}}, p.stripe);
    AddLightsAndBumpers(b, w, 2.54f, -2.5f, 0.92f, 1.0f, 0.5f, p.accent);
    AddWheels(b, {0.43f, w, {1.65f, -1.6f}}, detail);
    return Car(b, name, w, 1.9f, 5.1f, -1.6f);
}

CarModel Bus(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 2.5f;
    Profile(b,
            {{-5.0f, 0.45f},
             {5.0f, 0.45f},
             {5.05f, 2.85f},
             {4.9f, 3.1f},
             {-4.95f, 3.1f},
             {-5.02f, 2.9f}},
            w, p.body);
    Profile(b, {{-4.5f, 1.75f}, {4.1f, 1.75f}, {4.1f, 2.7f}, {-4.5f, 2.7f}}, w + 0.02f,
            palette::kGlass);
    // Posts divide the long strip of glass into windows. They stand at -4.5, -3.07 and so on up to
    // 4.08, seven in all; the limit of 4.15 leaves room for rounding in the repeated addition.
    for (float z = -4.5f; z <= 4.15f; z += 1.43f)
        b.Box({w + 0.04f, 0.95f, 0.14f}, {0, 2.22f, z}, p.body);
    Profile(b, {{-5.0f, 1.2f}, {5.02f, 1.2f}, {5.02f, 1.48f}, {-5.0f, 1.48f}}, w + 0.03f, p.accent);
    b.Box({w - 0.3f, 1.2f, 0.04f}, {0, 2.2f, 5.05f}, palette::kGlass);
    b.Box({w - 0.6f, 0.25f, 0.05f}, {0, 2.95f, 5.06f}, palette::kBumper);
    // The door, on the right side only. Its face is at 1.275 from the centre, just outside the
    // posts at 1.27, so it covers the glass, band and post behind it.
    b.Box({0.03f, 2.0f, 1.0f}, {w * 0.5f + 0.01f, 1.48f, 3.8f}, palette::kGlassLight);
    b.Box({w - 0.4f, 0.7f, 0.04f}, {0, 2.3f, -5.02f}, palette::kGlass);
    AddLightsAndBumpers(b, w, 5.04f, -5.03f, 0.85f, 0.95f, 0.55f, palette::kBumper);
    AddWheels(b, {0.52f, w, {3.4f, -3.2f}}, detail);
    return Car(b, name, w, 3.1f, 10.1f, -3.2f);
}

CarModel Truck(const CarPaint& p, const char* name, CarDetail detail) {
    MeshBuilder b;
    const float w = 2.5f;
    b.Box({w - 0.5f, 0.35f, 8.8f}, {0, 0.62f, 0}, palette::kBumper);
    // The cab takes the accent and the cargo box the body colour, so a truck's paint is chosen the
    // other way round from a car's.
    Profile(b, {{2.3f, 0.55f}, {4.5f, 0.55f}, {4.56f, 2.2f}, {4.3f, 2.95f}, {2.3f, 3.0f}}, w,
            p.accent);
    SlabOn(b, {4.54f, 2.25f}, {4.33f, 2.86f}, w - 0.3f, 0.03f, palette::kGlass);
    Profile(b, {{4.2f, 2.0f}, {4.4f, 2.0f}, {4.26f, 2.75f}, {3.3f, 2.75f}, {3.3f, 2.0f}}, w + 0.02f,
            palette::kGlass);
    // Ends at z 2.25, leaving a gap of 0.05 to the cab, with the chassis bar running beneath both.
    b.Box({w, 3.0f, 6.7f}, {0, 2.35f, -1.1f}, p.body);
    for (float side : {-1.0f, 1.0f})
        b.Box({0.03f, 0.5f, 6.5f}, {side * (w * 0.5f + 0.01f), 1.6f, -1.1f}, p.accent);
    b.Box({w - 0.1f, 0.12f, 6.6f}, {0, 3.86f, -1.1f}, shapes::Shade(p.body, 0.92f));
    AddLightsAndBumpers(b, w, 4.55f, -4.46f, 0.95f, 0.95f, 0.6f, palette::kBumper);
    // Three axles, two of them at the back; the last one, -3.7, is also the one passed on for the
    // trails.
    AddWheels(b, {0.5f, w, {3.6f, -2.6f, -3.7f}}, detail);
    return Car(b, name, w, 3.9f, 9.1f, -3.7f);
}

}  // namespace

// The switch has no default, so compilers that check enum switches can point out a shape added
// without a case. A value outside the enum falls through to the sedan.
CarModel BuildCarModel(CarShape shape, const CarPaint& paint, const char* name, CarDetail detail) {
    switch (shape) {
        case CarShape::Sedan:
            return Sedan(paint, name, detail);
        case CarShape::Hatchback:
            return Hatchback(paint, name, detail);
        case CarShape::Van:
            return Van(paint, name, detail);
        case CarShape::Pickup:
            return Pickup(paint, name, detail);
        case CarShape::Bus:
            return Bus(paint, name, detail);
        case CarShape::Truck:
            return Truck(paint, name, detail);
        case CarShape::Sports:
            return Sports(paint, name, detail);
        case CarShape::Suv:
            return Suv(paint, name, detail);
    }
    return Sedan(paint, name, detail);
}

// Returns string literals, so the pointer stays valid and must not be freed. An unknown value
// gives "car".
const char* CarShapeName(CarShape shape) {
    switch (shape) {
        case CarShape::Sedan:
            return "sedan";
        case CarShape::Hatchback:
            return "hatchback";
        case CarShape::Van:
            return "van";
        case CarShape::Pickup:
            return "pickup";
        case CarShape::Bus:
            return "bus";
        case CarShape::Truck:
            return "truck";
        case CarShape::Sports:
            return "sports";
        case CarShape::Suv:
            return "suv";
    }
    return "car";
}

}  // namespace lr
