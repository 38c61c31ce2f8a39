/*
 * Builds the ground plane and the roadside props of a segment, one merged mesh for each mix of
 * environment, side, variant and detail. BuildGroundPropsMesh turns that mix into a seed, and the
 * layout for the environment places its fixed pieces, then asks Spots for free places and puts a
 * prop on each. All placement draws come from one Scatter in a fixed order, and the far flag never
 * changes them, so the near and far meshes hold their props in the same places. Adding, removing
 * or reordering a draw moves everything placed after it.
 */
#include "content/models/scenery_models.h"

#include <cmath>
#include <vector>

#include "content/models/palette.h"
#include "content/models/road_layout.h"
#include "content/models/shape_kit.h"
#include "platform/render/mesh_builder.h"

namespace lr {

using namespace road_layout;
using shapes::Scatter;

namespace {

// Props are laid out by their distance `d` from the road centre and their z along the piece;
// Local() turns that into the piece's frame (the piece sits kGroundOffset out on its side).
struct PieceFrame {
    RoadSide side;
    // Mirrors the two sides so that a smaller d is nearer the road on both. With kGroundOffset at
    // 44, d = 12 becomes x = 32 on the left piece and x = -32 on the right one.
    Vec3 Local(float d, float z, float y = 0) const {
        float x = side == RoadSide::Left ? kGroundOffset - d : d - kGroundOffset;
        return {x, y, z};
    }
    // Direction towards the road in local x.
    float TowardRoad() const { return side == RoadSide::Left ? 1.0f : -1.0f; }
};

// (d, z) spots spread over a band beside the road, at least `gap` apart.
std::vector<Vec2> Spots(Scatter& rng, int count, float dMin, float dMax, float gap,
                        std::vector<Vec2>& taken) {
    // Tries random points and keeps those that clear all points in `taken`, adding each to that
    // list so that later calls avoid it as well. Only points are compared, with the gap of the
    // current call, so a large prop has to be reserved by several points. The result may hold
    // fewer than `count` spots.
    std::vector<Vec2> out;
    // The cap of 30 tries per wanted spot ends the search when the band is full: asking for 7
    // gives up after 210 tries.
    for (int tries = 0; tries < count * 30 && static_cast<int>(out.size()) < count; ++tries) {
        Vec2 p{rng.Range(dMin, dMax), rng.Range(1.0f, kSegmentLength - 1.0f)};
        bool clear = true;
        for (Vec2 q : taken) {
            Vec2 dpq = p - q;
            // Compares squares, which saves a root; a point exactly `gap` away is accepted.
            if (dpq.x * dpq.x + dpq.y * dpq.y < gap * gap) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;
        taken.push_back(p);
        out.push_back(p);
    }
    return out;
}

// --- Props ---------------------------------------------------------------------------

void Tree(MeshBuilder& b, Vec3 p, float s, Color leaf, uint32_t seed, bool far) {
    // The trunk ends at 1.9 s, inside the crown, whose centre at 2.9 s and half height of 1.35 s
    // put its underside near 1.55 s.
    shapes::Frustum(b, p, 0.28f * s, 0.18f * s, 1.9f * s, far ? 4 : 6, palette::kTrunk);
    Scatter rng(seed);
    shapes::Blob(b, p + Vec3{0, 2.9f * s, 0}, Vec3{1.5f, 1.35f, 1.5f} * s, leaf, seed, 0.14f);
    Vec3 off{rng.Range(-0.6f, 0.6f) * s, 3.9f * s, rng.Range(-0.5f, 0.5f) * s};
    // The offset seed gives the upper crown a shape of its own instead of a small copy of the
    // lower one.
    shapes::Blob(b, p + off, Vec3{0.95f, 0.85f, 0.95f} * s, shapes::Shade(leaf, 1.12f), seed + 7,
                 0.12f);
}

void Bush(MeshBuilder& b, Vec3 p, float s, Color color, uint32_t seed, bool far) {
    shapes::Blob(b, p + Vec3{0, 0.35f * s, 0}, Vec3{0.9f, 0.7f, 0.8f} * s, color, seed, 0.15f, 0,
                 0.45f);
    if (far) return;
    shapes::Blob(b, p + Vec3{0.55f * s, 0.3f * s, 0.35f * s}, Vec3{0.6f, 0.5f, 0.6f} * s,
                 shapes::Shade(color, 1.1f), seed + 3, 0.15f, 0, 0.5f);
}

void Flowers(MeshBuilder& b, Vec3 p, uint32_t seed, bool far) {
    if (far) return;  // a few pixels at that distance
    Scatter rng(seed);
    const Color colors[] = {palette::kFlowerRed, palette::kFlowerYellow, palette::kFlowerWhite};
    for (int i = 0; i < 7; ++i) {
        Vec3 q = p + Vec3{rng.Range(-1.2f, 1.2f), 0.12f, rng.Range(-1.2f, 1.2f)};
        // The array has entries 0 to 2, so this relies on Index leaving out its upper bound.
        b.Box({0.22f, 0.16f, 0.22f}, q, colors[rng.Index(0, 3)]);
    }
}

// A rail fence along the whole piece at distance d; posts line up across pieces.
void Fence(MeshBuilder& b, const PieceFrame& f, float d, Color wood, bool far) {
    // Near posts stand at 1.25, 3.75 and so on to 38.75, and the next piece continues at 41.25.
    // The far step of 5 keeps every second one of them, ending at 36.25, so it meets the next
    // piece evenly too.
    for (float z = 1.25f; z < kSegmentLength; z += far ? 5.0f : 2.5f)
        b.Box({0.16f, 1.1f, 0.16f}, f.Local(d, z, 0.55f), shapes::Shade(wood, 0.85f));
    // Rails in post-to-post lengths: no triangle spans much of the fog's range.
    for (float y : {0.5f, 0.88f})
        shapes::LongBox(b, {0.07f, 0.12f, kSegmentLength}, f.Local(d, kSegmentLength * 0.5f, y),
                        wood, 10.0f);
}

void HayBale(MeshBuilder& b, Vec3 p, bool far) {
    b.Cylinder(0.62f, 1.3f, far ? 6 : 10, Axis::X, p + Vec3{0, 0.62f, 0}, palette::kHay);
    if (far) return;
    // Being 0.02 longer than the bale, this core shows 0.01 beyond each end as a darker disc.
    b.Cylinder(0.45f, 1.32f, 10, Axis::X, p + Vec3{0, 0.62f, 0},
               shapes::Shade(palette::kHay, 0.9f));
}

void Barn(MeshBuilder& b, const PieceFrame& f, float d, float z, bool far) {
    Vec3 c = f.Local(d, z);
    b.Box({7, 4.2f, 9}, c + Vec3{0, 2.1f, 0}, palette::kBarnRed);
    // The roof overhangs the walls by 0.4 at the sides and 0.3 at the ends, and starts at 4.1,
    // just below the wall tops at 4.2, so no gap shows.
    b.Extrusion({{-3.9f, 4.1f}, {3.9f, 4.1f}, {0, 6.6f}}, 9.6f, Axis::Z, c, Color::Hex(0x5b4a42));
    // Doors and trim face the road.
    float face = f.TowardRoad() * 3.52f;
    // The wall lies at 3.5 from the centre. Door, trim and braces share the centre 3.52 but grow
    // thicker, 0.06, 0.08 and 0.1, so their faces end at 3.55, 3.56 and 3.57 and none lies in the
    // plane of another.
    b.Box({0.06f, 3.0f, 3.2f}, c + Vec3{face, 1.5f, 0}, shapes::Shade(palette::kBarnRed, 0.7f));
    b.Box({0.08f, 0.25f, 3.6f}, c + Vec3{face, 3.1f, 0}, palette::kFenceWhite);
    if (far) return;
    b.SetTransform(c + Vec3{face, 1.5f, 0}, {45, 0, 0});
    b.Box({0.1f, 0.2f, 4.2f}, {}, palette::kFenceWhite);
    b.SetTransform(c + Vec3{face, 1.5f, 0}, {-45, 0, 0});
    b.Box({0.1f, 0.2f, 4.2f}, {}, palette::kFenceWhite);
    // The builder keeps its transform between calls; without this reset the props added next would
    // be tilted about the barn door.
    b.SetTransform(Mat4::Identity());
}

void Cactus(MeshBuilder& b, Vec3 p, float s, uint32_t seed, bool far) {
    Scatter rng(seed);
    float h = 3.2f * s;
    const int sides = far ? 5 : 8, armSides = far ? 4 : 6;
    b.Cylinder(0.34f * s, h, sides, Axis::Y, p + Vec3{0, h * 0.5f, 0}, palette::kCactus);
    shapes::Blob(b, p + Vec3{0, h, 0}, Vec3{0.34f, 0.28f, 0.34f} * s, palette::kCactus, seed);
    for (float side : {-1.0f, 1.0f}) {
        // A skipped arm draws no height or length, so the second arm's values depend on whether
        // the first was skipped. This Scatter belongs to the cactus alone, so the layout's draws
        // are untouched.
        if (rng.Next() < 0.25f) continue;
        float y = rng.Range(1.1f, 1.9f) * s, up = rng.Range(0.8f, 1.4f) * s;
        float reach = 0.75f * s;
        // The arm starts at the trunk's axis, so its inner end is hidden in the trunk.
        b.Cylinder(0.2f * s, reach, armSides, Axis::X, p + Vec3{side * reach * 0.5f, y, 0},
                   palette::kCactusDark);
        b.Cylinder(0.22f * s, up, armSides, Axis::Y, p + Vec3{side * reach, y + up * 0.5f, 0},
                   palette::kCactus);
        // Comes after the draws, so a far cactus has the same arms as the near one and lacks only
        // their rounded tips.
        if (far) continue;
        shapes::Blob(b, p + Vec3{side * reach, y + up, 0}, Vec3{0.22f, 0.18f, 0.22f} * s,
                     palette::kCactus, seed + 11);
    }
}

void Rock(MeshBuilder& b, Vec3 p, float s, Color color, uint32_t seed) {
    shapes::Blob(b, p + Vec3{0, 0.35f * s, 0}, Vec3{1.1f, 0.8f, 0.95f} * s, color, seed, 0.28f, 0,
                 0.4f);
}

void Dune(MeshBuilder& b, Vec3 p, Vec3 radii, uint32_t seed) {
    // Centred on the ground, so about half the body is buried and radii.y is roughly the height
    // that shows.
    shapes::Blob(b, p, radii, palette::kDune, seed, 0.06f, 1, 0.0f);
}

void Mesa(MeshBuilder& b, Vec3 p, float s, uint32_t seed) {
    Scatter rng(seed);
    // Makes a nine-cornered ring, flattened to 0.7 in its second axis, with each corner at 0.75 to
    // 1.1 of `r`. Every call draws further from the same Scatter, so the upper block does not
    // repeat the outline of the lower one.
    auto outline = [&](float r) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 9; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / 9.0f;
            float rr = r * rng.Range(0.75f, 1.1f);
            pts.push_back({std::cos(a) * rr, std::sin(a) * rr * 0.7f});
        }
        return pts;
    };
    float h1 = 6.5f * s, h2 = 2.2f * s;
    b.Extrusion(outline(5.0f * s), h1, Axis::Y, p + Vec3{0, h1 * 0.5f, 0}, palette::kRedRock);
    b.Extrusion(outline(4.2f * s), h2, Axis::Y, p + Vec3{0.3f * s, h1 + h2 * 0.5f, 0},
                palette::kSandRock);
}

void Pine(MeshBuilder& b, Vec3 p, float s, bool snowy, bool far) {
    const int sides = far ? 5 : 7;
    shapes::Frustum(b, p, 0.24f * s, 0.16f * s, 1.2f * s, far ? 4 : 6, palette::kTrunk);
    // The lowest cone begins below the trunk's top at 1.2 s, which hides the joint.
    float y = 0.9f * s;
    const float radii[] = {1.7f, 1.3f, 0.9f};
    const float heights[] = {2.2f, 1.9f, 1.6f};
    for (int i = 0; i < 3; ++i) {
        float r = radii[i] * s, h = heights[i] * s;
        Color green = i % 2 == 0 ? palette::kPine : palette::kPineDark;
        shapes::Frustum(b, p + Vec3{0, y, 0}, r, 0, h, sides, green);
        // At 0.42 of its height the green cone has narrowed to 0.58 r. The snow cone starts there
        // at 0.62 r and ends at 1.02 h, so it lies just outside the green all the way up.
        if (snowy)
            shapes::Frustum(b, p + Vec3{0, y + h * 0.42f, 0}, r * 0.62f, 0, h * 0.6f, sides,
                            palette::kSnow);
        // Each tier starts at 62% of the one below, so the cones overlap. For s = 1 they start at
        // 0.9, about 2.26 and about 3.44, and the tip is near 5.04.
        y += h * 0.62f;
    }
}

void Snowman(MeshBuilder& b, Vec3 p, float facing, bool far) {
    const int round = far ? 0 : 1;
    // The three balls overlap in height, and their fixed seeds make every snowman the same shape.
    shapes::Blob(b, p + Vec3{0, 0.8f, 0}, {0.95f, 0.85f, 0.95f}, palette::kSnow, 5, 0.03f, round);
    shapes::Blob(b, p + Vec3{0, 2.0f, 0}, {0.68f, 0.62f, 0.68f}, palette::kSnow, 6, 0.03f, round);
    shapes::Blob(b, p + Vec3{0, 2.9f, 0}, {0.48f, 0.46f, 0.48f}, palette::kSnow, 7, 0.03f, round);
    b.Cylinder(0.5f, 0.22f, far ? 6 : 10, Axis::Y, p + Vec3{0, 2.42f, 0}, palette::kScarf);
    if (far) return;
    b.Cylinder(0.5f, 0.06f, 10, Axis::Y, p + Vec3{0, 3.3f, 0}, palette::kCoal);
    b.Cylinder(0.34f, 0.55f, 10, Axis::Y, p + Vec3{0, 3.6f, 0}, palette::kCoal);
    // Face turned towards the road and the oncoming camera.
    Vec3 forward = Vec3{facing * 0.6f, 0, -0.8f}.Normalized();
    Vec3 head = p + Vec3{0, 2.95f, 0};
    // The carrot is built as an upright cone: the 90 degree pitch lays it down and the yaw turns
    // it along `forward`. For facing = 1 the yaw is atan2(0.6, -0.8), about 143 degrees.
    float yaw = std::atan2(forward.x, forward.z) * kRadToDeg;
    b.SetTransform(head + forward * 0.42f, {90, yaw, 0});
    shapes::Frustum(b, {}, 0.09f, 0, 0.5f, 6, palette::kCarrot);
    b.SetTransform(Mat4::Identity());
    // Horizontal and at right angles to `forward`, so the eyes stay level whichever way the face
    // is turned.
    Vec3 side = Cross(Vec3::Up(), forward).Normalized();
    for (float e : {-1.0f, 1.0f})
        b.Box({0.1f, 0.1f, 0.1f}, head + forward * 0.42f + side * (0.17f * e) + Vec3{0, 0.15f, 0},
              palette::kCoal);
    for (float y : {1.75f, 2.05f})
        b.Box({0.1f, 0.1f, 0.1f}, p + Vec3{0, y, 0} + forward * 0.66f, palette::kCoal);
}

void SnowDrift(MeshBuilder& b, Vec3 p, float s, uint32_t seed) {
    shapes::Blob(b, p, Vec3{2.2f, 0.6f, 1.6f} * s, palette::kSnowShade, seed, 0.08f, 1, 0.0f);
}

void SnowRock(MeshBuilder& b, Vec3 p, float s, uint32_t seed, bool far) {
    Rock(b, p, s, palette::kIceRock, seed);
    if (far) return;
    shapes::Blob(b, p + Vec3{0, 0.75f * s, 0}, Vec3{0.85f, 0.35f, 0.75f} * s, palette::kSnow,
                 seed + 1, 0.1f, 0, 0.0f);
}

void Pond(MeshBuilder& b, Vec3 p, bool far) {
    const int sides = far ? 8 : 14;
    b.Cylinder(3.4f, 0.06f, sides, Axis::Y, p + Vec3{0, 0.03f, 0}, Color::Hex(0xbfe3f5));
    // The inner disc tops out at 0.075, above the outer one's 0.06, so it is not hidden. Its
    // offset of 0.5 plus its radius of 2.4 reaches 2.9, within the outer disc even when that has
    // eight sides.
    b.Cylinder(2.4f, 0.07f, sides, Axis::Y, p + Vec3{0.4f, 0.04f, 0.3f}, Color::Hex(0xd8f0fb));
}

void Pumpkin(MeshBuilder& b, Vec3 p, uint32_t seed, bool far) {
    shapes::Blob(b, p + Vec3{0, 0.38f, 0}, {0.55f, 0.4f, 0.55f}, palette::kPumpkin, seed, 0.05f,
                 far ? 0 : 1);
    if (far) return;
    // The stem begins at 0.725, a little inside the pumpkin, whose top is near 0.78.
    b.Box({0.1f, 0.25f, 0.1f}, p + Vec3{0, 0.85f, 0}, palette::kLeafDark);
}

// --- Layouts --------------------------------------------------------------------------

uint32_t SeedOf(Environment e, RoadSide side, int variant) {
    // Equal inputs give equal seeds, so a rebuilt piece looks the same. The layouts count up from
    // here by at most 15 props, fewer than the 17 between neighbouring variants, so the seeds
    // handed to props do not run into the next variant's. Reordering the enums changes the
    // scenery.
    return 1000u * (static_cast<uint32_t>(e) + 1) + 100u * static_cast<uint32_t>(side) +
           static_cast<uint32_t>(variant) * 17u + 3u;
}

// Variant 0 has seven trees and variant 1 the barn with hay bales and four trees; another number
// would get four trees and no barn. Scattered plants start at 13.5 or farther, behind the fence at
// 12.
void MeadowProps(MeshBuilder& b, const PieceFrame& f, int variant, Scatter& rng, uint32_t seed,
                 bool far) {
    std::vector<Vec2> taken;
    Fence(b, f, 12.0f, palette::kFenceWood, far);
    const Color leaves[] = {palette::kLeaf, palette::kLeafDark, palette::kLeafLight};
    if (variant == 1) {
        Barn(b, f, 34.0f, 20.0f, far);
        // Three points cover the barn's length of 9, from z = 15.5 to 24.5, because Spots knows
        // nothing of a prop's size.
        taken.push_back({34.0f, 20.0f});
        taken.push_back({34.0f, 14.0f});
        taken.push_back({34.0f, 26.0f});
        for (Vec2 s : Spots(rng, 3, 20.0f, 28.0f, 3.0f, taken)) HayBale(b, f.Local(s.x, s.y), far);
    }
    for (Vec2 s : Spots(rng, variant == 0 ? 7 : 4, 15.0f, 52.0f, 5.0f, taken))
        Tree(b, f.Local(s.x, s.y), rng.Range(0.85f, 1.3f), leaves[rng.Index(0, 3)], seed++, far);
    for (Vec2 s : Spots(rng, 5, 13.5f, 20.0f, 2.5f, taken))
        Bush(b, f.Local(s.x, s.y), rng.Range(0.7f, 1.1f), palette::kBush, seed++, far);
    for (Vec2 s : Spots(rng, 3, 13.5f, 24.0f, 2.5f, taken))
        Flowers(b, f.Local(s.x, s.y), seed++, far);
}

void DesertProps(MeshBuilder& b, const PieceFrame& f, int variant, Scatter& rng, uint32_t seed,
                 bool far) {
    std::vector<Vec2> taken;
    if (variant == 1) {
        Mesa(b, f.Local(42.0f, 22.0f), 1.3f, seed++);
        // The two extra points guard the side of the mesa nearer the road, where the cactus band,
        // ending at d = 40, meets its foot.
        taken.push_back({42.0f, 22.0f});
        taken.push_back({38.0f, 16.0f});
        taken.push_back({38.0f, 28.0f});
    } else {
        Dune(b, f.Local(36.0f, 14.0f), {9.0f, 2.6f, 7.0f}, seed++);
        Dune(b, f.Local(27.0f, 32.0f), {6.0f, 1.8f, 5.0f}, seed++);
        taken.push_back({36.0f, 14.0f});
        taken.push_back({27.0f, 32.0f});
    }
    for (Vec2 s : Spots(rng, 5, 12.5f, 40.0f, 4.5f, taken))
        Cactus(b, f.Local(s.x, s.y), rng.Range(0.8f, 1.25f), seed++, far);
    for (Vec2 s : Spots(rng, 4, 11.5f, 30.0f, 3.0f, taken))
        Rock(b, f.Local(s.x, s.y), rng.Range(0.6f, 1.4f),
             rng.Next() < 0.5f ? palette::kSandRock : palette::kRedRock, seed++);
    for (Vec2 s : Spots(rng, 4, 11.0f, 22.0f, 2.0f, taken))
        Bush(b, f.Local(s.x, s.y), rng.Range(0.5f, 0.75f), palette::kDryBush, seed++, far);
}

void SnowProps(MeshBuilder& b, const PieceFrame& f, int variant, Scatter& rng, uint32_t seed,
               bool far) {
    std::vector<Vec2> taken;
    if (variant == 1) {
        // TowardRoad doubles as the facing sign, so the snowman looks to the road on either side.
        Snowman(b, f.Local(15.0f, 18.0f), f.TowardRoad(), far);
        Pond(b, f.Local(28.0f, 24.0f), far);
        taken.push_back({15.0f, 18.0f});
        taken.push_back({28.0f, 24.0f});
        // A second point for the pond, whose radius of 3.4 is more than one point with a small gap
        // would keep free.
        taken.push_back({31.0f, 21.0f});
    }
    for (Vec2 s : Spots(rng, variant == 0 ? 9 : 6, 13.0f, 54.0f, 4.0f, taken))
        Pine(b, f.Local(s.x, s.y), rng.Range(0.85f, 1.45f), true, far);
    for (Vec2 s : Spots(rng, 3, 11.5f, 26.0f, 3.0f, taken))
        SnowRock(b, f.Local(s.x, s.y), rng.Range(0.6f, 1.1f), seed++, far);
    for (Vec2 s : Spots(rng, 3, 11.5f, 30.0f, 4.0f, taken))
        SnowDrift(b, f.Local(s.x, s.y), rng.Range(0.7f, 1.3f), seed++);
}

void AutumnProps(MeshBuilder& b, const PieceFrame& f, int variant, Scatter& rng, uint32_t seed,
                 bool far) {
    std::vector<Vec2> taken;
    Fence(b, f, 12.0f, Color::Hex(0x9a6a3e), far);
    const Color leaves[] = {palette::kAutumnOrange, palette::kAutumnRed, palette::kAutumnYellow};
    if (variant == 1) {
        // Pumpkins and bales take their spots first, so the trees that follow have to fit around
        // them.
        for (Vec2 s : Spots(rng, 4, 14.0f, 20.0f, 2.2f, taken))
            Pumpkin(b, f.Local(s.x, s.y), seed++, far);
        for (Vec2 s : Spots(rng, 3, 20.0f, 30.0f, 3.0f, taken)) HayBale(b, f.Local(s.x, s.y), far);
    }
    for (Vec2 s : Spots(rng, variant == 0 ? 8 : 5, 15.0f, 52.0f, 4.5f, taken))
        Tree(b, f.Local(s.x, s.y), rng.Range(0.85f, 1.3f), leaves[rng.Index(0, 3)], seed++, far);
    for (Vec2 s : Spots(rng, 4, 13.5f, 20.0f, 2.5f, taken))
        Bush(b, f.Local(s.x, s.y), rng.Range(0.6f, 1.0f), Color::Hex(0xb5652d), seed++, far);
}

}  // namespace

MeshRef BuildGroundPlaneMesh() {
    // White shaded a little darker here and there: the shared ground material's colour makes
    // it grass, sand, snow or autumn fields. Ten-unit cells: few big triangles are what the
    // software rasteriser draws fastest (see the asphalt), and fog per corner stays true.
    MeshBuilder b;
    // Seven by four cells over 70.4 by 40 units make each about 10.06 by 10. The centre at half
    // the segment length runs the plane from z = 0 to 40, as the props expect, and the drop of
    // 0.02 keeps it just under their ground level.
    shapes::ShadedGrid(b, {kGroundWidth, kSegmentLength}, {0, -0.02f, kSegmentLength * 0.5f}, 7, 4,
                       Color::White(), 0.84f, 23);
    return b.Build("ground_plane");
}

MeshRef BuildGroundPropsMesh(Environment environment, RoadSide side, int variant,
                             PropDetail detail) {
    MeshBuilder b;
    const bool far = detail == PropDetail::Far;
    PieceFrame frame{side};
    uint32_t seed = SeedOf(environment, side, variant);
    // Placement draws come from this generator, while the layouts receive `seed` by value and
    // count up their own copy to shape the single props.
    Scatter rng(seed);
    // A new environment needs a case here and in the two switches below; without one no props are
    // added, the ground stays white and the name reads "unknown".
    switch (environment) {
        case Environment::Meadow:
            MeadowProps(b, frame, variant, rng, seed, far);
            break;
        case Environment::Desert:
            DesertProps(b, frame, variant, rng, seed, far);
            break;
        case Environment::Snow:
            SnowProps(b, frame, variant, rng, seed, far);
            break;
        case Environment::Autumn:
            AutumnProps(b, frame, variant, rng, seed, far);
            break;
    }
    // The name tells all variants apart, for example "props_meadow_left_1_far".
    return b.Build(std::string("props_") + EnvironmentName(environment) +
                   (side == RoadSide::Left ? "_left_" : "_right_") + std::to_string(variant) +
                   (far ? "_far" : ""));
}

Color GroundColor(Environment environment) {
    switch (environment) {
        case Environment::Meadow:
            return Color::Hex(0x7cc653);
        case Environment::Desert:
            return Color::Hex(0xe8c885);
        case Environment::Snow:
            return Color::Hex(0xeef4fa);
        case Environment::Autumn:
            return Color::Hex(0xc9a24f);
    }
    // White leaves the shading of the ground plane untinted.
    return Color::White();
}

// Returns string literals, which live as long as the program and must not be freed. They are also
// part of the prop meshes' names, so changing one renames those meshes.
const char* EnvironmentName(Environment environment) {
    switch (environment) {
        case Environment::Meadow:
            return "meadow";
        case Environment::Desert:
            return "desert";
        case Environment::Snow:
            return "snow";
        case Environment::Autumn:
            return "autumn";
    }
    return "unknown";
}

}  // namespace lr
