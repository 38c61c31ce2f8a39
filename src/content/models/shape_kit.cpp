/*
 * Builds low-poly, vertex-coloured geometry in memory and appends it to a MeshBuilder. Frustum and
 * Blob only list corners and index triples; AddFacets then settles the winding and gives every
 * facet its own flat normal. The grid, the bands and the long box fill a Mesh of their own and
 * append it once at the end. Shading of the flat surfaces comes from a hash of corner positions,
 * so it doesn't depend on the order of work, while Blob's jitter is drawn from a Scatter sequence
 * and does.
 */
#include "content/models/shape_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace lr::shapes {
namespace {

// Appends the triangles as flat facets, each wound so its normal points away from `inside`.
void AddFacets(MeshBuilder& builder, const std::vector<Vec3>& corners,
               const std::vector<std::array<uint32_t, 3>>& faces, Vec3 inside, Color color) {
    // Corners are copied for every facet instead of shared, because each facet needs its own
    // normal to look flat. The reserved size is an upper bound, since facets without area are
    // dropped.
    Mesh mesh;
    mesh.positions.reserve(faces.size() * 3);
    for (const auto& f : faces) {
        Vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
        Vec3 n = Cross(b - a, c - a);
        // The cross product is twice the facet's area, so this drops slivers whose product is
        // shorter than 1e-7. Normalizing them would divide by almost nothing.
        if (n.LengthSquared() < 1e-14f) continue;
        // A negative dot means the normal points towards `inside`. Swapping two corners reverses
        // the winding and the normal is negated to match, so callers may list triangles in either
        // order. This holds only for shapes whose facets all face away from that one point, as
        // convex ones do.
        if (Dot(n, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n = n.Normalized();
        auto base = static_cast<uint32_t>(mesh.positions.size());
        for (Vec3 p : {a, b, c}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(color);
            mesh.uvs.push_back({p.x * 0.25f, p.z * 0.25f});
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    builder.Append(mesh);
}

/// A shade in 0..1 for the grid corner (x, z), the same for the same seed and corner.
float CornerGrain(uint32_t seed, int x, int z) {
    // Unsigned arithmetic wraps, so negative corner numbers are fine. The `seed + 1` keeps the
    // seed term from vanishing for seed 0, where corner (0, 0) would otherwise hash to plain 0.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^
                 (seed + 1) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Dividing the low 16 bits by 65535 makes both 0 and 1 reachable.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace

// A xorshift step. The top 24 bits fit a float exactly, so the largest result is 16777215 /
// 16777216, still below 1. Changing the shifts, or adding a draw in between, changes every later
// value of the sequence.
float Scatter::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

// An empty or reversed range returns `lo` without drawing, so the sequence doesn't advance. The
// last line keeps the result below `hi` should rounding bring the product up to the whole span.
int Scatter::Index(int lo, int hi) {
    if (hi <= lo) return lo;
    int v = lo + static_cast<int>(Next() * static_cast<float>(hi - lo));
    return v < hi ? v : hi - 1;
}

void Frustum(MeshBuilder& builder, Vec3 base, float bottomRadius, float topRadius, float height,
             int segments, Color color) {
    segments = segments < 3 ? 3 : segments;
    std::vector<Vec3> corners;
    std::vector<std::array<uint32_t, 3>> faces;
    float step = 2.0f * kPi / static_cast<float>(segments);
    for (int k = 0; k < segments; ++k) {
        // The half step turns the ring so that flat sides, not corners, face along the axes: with
        // 4 segments the corners lie at 45, 135, 225 and 315 degrees, which gives a post square to
        // x and z.
        float t = step * (static_cast<float>(k) + 0.5f);
        corners.push_back(base + Vec3{std::cos(t) * bottomRadius, 0, std::sin(t) * bottomRadius});
    }
    // Corners 0 to n-1 are the bottom ring. A cone adds a single apex at index n, a frustum a top
    // ring at n to 2n-1; the faces below rely on this layout.
    bool cone = topRadius <= 1e-4f;
    if (cone) {
        corners.push_back(base + Vec3{0, height, 0});
    } else {
        for (int k = 0; k < segments; ++k) {
            float t = step * (static_cast<float>(k) + 0.5f);
            corners.push_back(base +
                              Vec3{std::cos(t) * topRadius, height, std::sin(t) * topRadius});
        }
    }
    auto n = static_cast<uint32_t>(segments);
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t k1 = (k + 1) % n;
        if (cone) {
            faces.push_back({k, k1, n});
        } else {
            faces.push_back({k, k1, n + k1});
            faces.push_back({k, n + k1, n + k});
        }
        // The caps are fans from the first corner of each ring, with n-2 triangles: for 6
        // segments, k runs from 1 to 4. A cone has no top ring and gets only the bottom cap.
        if (k >= 1 && k + 1 < n) {
            faces.push_back({0, k, k + 1});
            if (!cone) faces.push_back({n, n + k, n + k + 1});
        }
    }
    AddFacets(builder, corners, faces, base + Vec3{0, height * 0.5f, 0}, color);
}

void Blob(MeshBuilder& builder, Vec3 center, Vec3 radii, Color color, uint32_t seed, float jitter,
          int subdivisions, float flattenBelow) {
    // The golden ratio places the twelve corners of a regular icosahedron. Once normalized, the
    // topmost lie at y = 0.85, so an undivided ball falls short of radii.y; the subdivided one
    // reaches it through the midpoint of edge 0-1.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> unit = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& v : unit) v = v.Normalized();
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Any positive count gives a single pass, turning 20 faces and 12 corners into 80 faces and 42
    // corners.
    if (subdivisions > 0) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middle;
        auto mid = [&](uint32_t a, uint32_t b) {
            // The sorted pair makes both triangles at an edge find the same midpoint. With a
            // midpoint each, jitter would push the two apart and open a crack. The key refers to
            // the parameters a and b, which live as long as it does.
            auto key = std::minmax(a, b);
            auto it = middle.find(key);
            if (it != middle.end()) return it->second;
            unit.push_back(((unit[a] + unit[b]) * 0.5f).Normalized());
            auto index = static_cast<uint32_t>(unit.size() - 1);
            middle.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> finer;
        for (const auto& f : faces) {
            uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    Scatter scatter(seed);
    std::vector<Vec3> corners;
    corners.reserve(unit.size());
    for (Vec3 u : unit) {
        // One draw per corner moves it along its own direction: a jitter of 0.2 gives factors from
        // 0.8 to 1.2.
        float push = 1.0f + (jitter > 0 ? scatter.Range(-jitter, jitter) : 0.0f);
        Vec3 local = u * push;
        // The cut is made before scaling: 0.3 with radii.y = 2 puts the flat underside 0.6 below
        // the centre. Corners under it are lifted onto the plane, not removed, so the face list
        // stays valid.
        if (flattenBelow > -1.0f && local.y < -flattenBelow) local.y = -flattenBelow;
        corners.push_back(center + Scale(local, radii));
    }
    AddFacets(builder, corners, faces, center, color);
}

void ShadedGrid(MeshBuilder& builder, Vec2 size, Vec3 center, int columns, int rows, Color color,
                float darkest, uint32_t seed) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 2);
    rows += rows % 2;  // the blotch lattice (every second corner) then wraps with the rows
    auto hash = [seed](int x, int z) { return CornerGrain(seed, x, z); };
    // Blotches: a lattice every second corner, in between the mean of its neighbours.
    auto lattice = [&](int x, int z) { return hash(x, z % rows); };
    auto blotch = [&](int x, int z) {
        // Clearing the lowest bit rounds down to the lattice. Corner x = 3 lies between lattice
        // columns 2 and 4 and takes their mean; an even x takes its own column's value.
        int x0 = x & ~1, z0 = z & ~1;
        float a = lattice(x0, z0), b = lattice(x0 + 2, z0);
        float c = lattice(x0, z0 + 2), d = lattice(x0 + 2, z0 + 2);
        float fx = (x & 1) ? 0.5f : 0.0f, fz = (z & 1) ? 0.5f : 0.0f;
        return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fz);
    };

    Mesh grid;
    const float x0 = center.x - size.x * 0.5f, z0 = center.z - size.y * 0.5f;
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= columns; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(columns);
            float v = static_cast<float>(z) / static_cast<float>(rows);
            grid.positions.push_back({x0 + u * size.x, center.y, z0 + v * size.y});
            grid.normals.push_back(Vec3::Up());
            grid.uvs.push_back({u, v});
            // The weights add up to 1, so the value stays in 0..1: with `darkest` 0.8, a value of
            // 0.5 shades by 0.9. The modulo gives the last row the first row's grain.
            float value = 0.6f * blotch(x, z) + 0.4f * hash(x, z % rows);
            grid.colors.push_back(Shade(color, Lerp(darkest, 1.0f, value)));
        }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(rows); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(columns); ++x) {
            uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
            // Cross(b - a, c - a) points up, out of the surface.
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    builder.Append(grid);
}

void ShadedBands(MeshBuilder& builder, const std::vector<Band>& bands, float y, float z0, float z1,
                 int rows, float darkest, uint32_t seed) {
    rows = std::max(rows, 2);
    rows += rows % 2;
    auto hash = [seed](int x, int z) { return CornerGrain(seed, x, z); };
    // Blotches on a lattice four units wide and two rows long, grain at every corner: the
    // same x gives the same shade in the bands on either side of an edge.
    constexpr float kBlotchWidth = 4.0f;
    auto shade = [&](float x, int z) {
        // Rounding down, not towards zero, keeps the blend weight in 0..1 left of the origin: x =
        // -1 gives cell -1 and weight 0.75.
        float fx = x / kBlotchWidth;
        int cell = static_cast<int>(std::floor(fx));
        float tx = fx - static_cast<float>(cell);
        int r0 = z & ~1;
        float tz = (z & 1) ? 0.5f : 0.0f;
        auto lattice = [&](int cx, int cz) { return hash(cx, cz % rows); };
        float blotch = Lerp(Lerp(lattice(cell, r0), lattice(cell + 1, r0), tx),
                            Lerp(lattice(cell, r0 + 2), lattice(cell + 1, r0 + 2), tx), tz);
        // Grain is keyed by x in sixteenths of a unit, so a tiny rounding difference rarely
        // changes it. The offset keeps these keys away from the small cell numbers of the
        // blotches: x = 1.5 becomes 7943.
        int grainX = static_cast<int>(std::lround(x * 16.0f)) + 7919;
        return 0.6f * blotch + 0.4f * hash(grainX, z % rows);
    };

    Mesh mesh;
    for (const Band& band : bands) {
        auto base = static_cast<uint32_t>(mesh.positions.size());
        for (int z = 0; z <= rows; ++z) {
            float pz = Lerp(z0, z1, static_cast<float>(z) / static_cast<float>(rows));
            for (float x : {band.x0, band.x1}) {
                mesh.positions.push_back({x, y, pz});
                mesh.normals.push_back(Vec3::Up());
                mesh.uvs.push_back({x, pz});
                mesh.colors.push_back(Shade(band.color, Lerp(darkest, 1.0f, shade(x, z))));
            }
        }
        for (uint32_t z = 0; z < static_cast<uint32_t>(rows); ++z) {
            // Each row has just two corners, hence the steps of 2. The winding faces up only if x0
            // < x1 and z0 < z1.
            uint32_t a = base + z * 2, b = a + 1, c = a + 2, d = a + 3;
            // Cross(b - a, c - a) points up, out of the surface.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    builder.Append(mesh);
}

void LongBox(MeshBuilder& builder, Vec3 size, Vec3 center, Color color, float maxLength) {
    // A length of 10 with a limit of 4 gives 3 equal pieces of 3.33. The lower bounds prevent a
    // division by zero and guarantee at least one piece.
    int pieces = std::max(1, static_cast<int>(std::ceil(size.z / std::max(maxLength, 1e-3f))));
    float length = size.z / static_cast<float>(pieces);
    Vec3 h = size * 0.5f;
    Mesh mesh;
    // a, b, c, d around the face, wound so Cross(b - a, c - a) points along `n`.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // Swapping b and d walks the same quad the other way round. `n` is stored as it is, so it
        // must be unit length and square to the face.
        if (Dot(Cross(b - a, c - a), n) < 0) std::swap(b, d);
        auto base = static_cast<uint32_t>(mesh.positions.size());
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Vec3 corners[4] = {a, b, c, d};
        for (int k = 0; k < 4; ++k) {
            mesh.positions.push_back(corners[k]);
            mesh.normals.push_back(n);
            mesh.colors.push_back(color);
            mesh.uvs.push_back(uv[k]);
        }
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float x0 = center.x - h.x, x1 = center.x + h.x;
    const float y0 = center.y - h.y, y1 = center.y + h.y;
    const float start = center.z - h.z;
    for (int i = 0; i < pieces; ++i) {
        float za = start + length * static_cast<float>(i), zb = za + length;
        // The last piece takes its end straight from the box, so rounding in the steps can't leave
        // a gap at the end cap.
        if (i + 1 == pieces) zb = center.z + h.z;
        quad({x1, y0, za}, {x1, y1, za}, {x1, y1, zb}, {x1, y0, zb}, Vec3::Right());
        quad({x0, y0, za}, {x0, y1, za}, {x0, y1, zb}, {x0, y0, zb}, -Vec3::Right());
        quad({x0, y1, za}, {x1, y1, za}, {x1, y1, zb}, {x0, y1, zb}, Vec3::Up());
        quad({x0, y0, za}, {x1, y0, za}, {x1, y0, zb}, {x0, y0, zb}, -Vec3::Up());
    }
    // Only the two ends are closed: caps between the pieces would be hidden inside.
    const float end = center.z + h.z;
    quad({x0, y0, start}, {x1, y0, start}, {x1, y1, start}, {x0, y1, start}, -Vec3::Forward());
    quad({x0, y0, end}, {x1, y0, end}, {x1, y1, end}, {x0, y1, end}, Vec3::Forward());
    builder.Append(mesh);
}

// Factors above 1 brighten until a channel reaches its limit: 0.8 times 1.5 is held at 1, which
// shifts the hue a little.
Color Shade(Color color, float factor) {
    return {Clamp01(color.r * factor), Clamp01(color.g * factor), Clamp01(color.b * factor),
            color.a};
}

}  // namespace lr::shapes
