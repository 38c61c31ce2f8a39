/*
 * Turns simple shapes and existing meshes into one triangle mesh. Shape methods compute corners in
 * local space and hand them to Quad or Triangle, which push vertices through Vertex and index them
 * through Emit. Vertex applies the current transform at once, so a later SetTransform moves
 * nothing already added. Append bypasses these helpers and writes to the lists itself, since its
 * source brings its own normals and winding. Build and BuildInto copy the accumulated lists out
 * through MergeMeshes, leaving the builder ready for more pieces.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>
#include <utility>

namespace lr {
namespace {

// Normals need this matrix because a non-uniform scale would tilt them off their surface: scaling
// x by 2 must scale a normal's x by 0.5. Only the 3x3 part is transposed; the inverse's
// translation is not carried over, as directions have no use for it.
Mat4 InverseTranspose(const Mat4& m) {
    Mat4 inv = m.Inverse(), r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c][row] = inv.m[row][c];
    return r;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) sums to 0 + 1 + 1 + 0 = 2, giving area 1. An empty outline gives 0.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross2(p[i], p[(i + 1) % p.size()]);
    return area * 0.5f;
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so no ear swallows them.
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

// Maps an outline point (u, v) at depth w along `axis` to 3D.
Vec3 OutlineTo3D(Vec2 q, float w, Axis axis) {
    switch (axis) {
        case Axis::X:
            return {w, q.y, q.x};
        case Axis::Y:
            return {q.x, w, q.y};
        case Axis::Z:
            break;
    }
    return {q.x, q.y, w};
}

Vec3 AxisVector(Axis axis) {
    switch (axis) {
        case Axis::X:
            return Vec3::Right();
        case Axis::Y:
            return Vec3::Up();
        case Axis::Z:
            break;
    }
    return Vec3::Forward();
}

}  // namespace

// Clips ears from a ring of outline indices that is kept counter-clockwise, reversed at the start
// if need be, so the convexity and inside tests need one sign only. For the unit square, corner 0
// is an ear: it emits (3, 0, 1), and the remaining ring 1, 2, 3 becomes the second triangle.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline) {
    std::vector<uint32_t> out;
    if (outline.size() < 3) return out;
    bool ccw = SignedArea(outline) >= 0;
    std::vector<uint32_t> ring;
    for (size_t i = 0; i < outline.size(); ++i)
        ring.push_back(static_cast<uint32_t>(ccw ? i : outline.size() - 1 - i));

    // Swapping the last two indices undoes the reversal of the ring, so a clockwise outline gets
    // clockwise triangles.
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
        out.insert(out.end(), {a, ccw ? b : c, ccw ? c : b});
    };
    size_t guard = 0;
    size_t i = 0;
    // The guard counts corners rejected in a row. Once it reaches the ring size, a whole round has
    // found no ear, so the loop ends and the rest of the polygon is left out instead of looping
    // forever.
    while (ring.size() > 3 && guard < ring.size()) {
        size_t n = ring.size();
        uint32_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
        // Twice the signed area of triangle a, b, c: positive at a convex corner, negative at a
        // reflex one, which cannot be an ear.
        float turn = Cross2(b - a, c - b);
        bool ear = false;
        if (std::fabs(turn) <= 1e-9f) {
            // Collinear corner: drop it, it adds no area.
            ring.erase(ring.begin() + static_cast<long>(i % n));
            guard = 0;
            continue;
        }
        if (turn > 0) {
            ear = true;
            for (uint32_t k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (InsideTriangle(outline[k], a, b, c)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            emit(ia, ib, ic);
            ring.erase(ring.begin() + static_cast<long>(i % n));
            // Removing a corner gives its neighbours new triangles, so corners rejected earlier
            // deserve another try. The index stays put because the next corner has moved into this
            // slot.
            guard = 0;
        } else {
            ++i;
            ++guard;
        }
    }
    // Three corners left need no inside test, only a check that they are not collinear.
    if (ring.size() == 3) {
        Vec2 a = outline[ring[0]], b = outline[ring[1]], c = outline[ring[2]];
        if (std::fabs(Cross2(b - a, c - b)) > 1e-9f) emit(ring[0], ring[1], ring[2]);
    }
    return out;
}

MeshBuilder& MeshBuilder::SetTransform(const Mat4& transform) {
    transform_ = transform;
    normalMatrix_ = InverseTranspose(transform);
    return *this;
}

MeshBuilder& MeshBuilder::SetTransform(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    return SetTransform(Mat4::Trs(position, Quat::Euler(eulerDegrees), scale));
}

// Grows all four vertex lists together, so normals, uvs and colours stay one per position and the
// returned index is valid in each of them.
uint32_t MeshBuilder::Vertex(Vec3 localPos, Vec3 localNormal, Vec2 uv, Color color) {
    mesh_.positions.push_back(transform_.TransformPoint(localPos));
    mesh_.normals.push_back(normalMatrix_.TransformVector(localNormal).Normalized());
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(color);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::Emit(uint32_t a, uint32_t b, uint32_t c, Vec3 wantedNormal) {
    const auto& p = mesh_.positions;
    // Wind every triangle so its geometric normal agrees with the face normal; this also
    // keeps mirroring transforms correct.
    if (Dot(Cross(p[b] - p[a], p[c] - p[a]), wantedNormal) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must run around the face in either direction, because it is split along the diagonal
// a-c. Both triangles share these four vertices, but no other face does, which keeps the shading
// flat.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Vec2 uvScale) {
    // Emit compares against positions that are already transformed, so the normal has to be
    // transformed too. Its length does not matter there, only the sign of the dot product.
    Vec3 worldNormal = normalMatrix_.TransformVector(normal);
    uint32_t ia = Vertex(a, normal, {0, 0}, color);
    uint32_t ib = Vertex(b, normal, {uvScale.x, 0}, color);
    uint32_t ic = Vertex(c, normal, {uvScale.x, uvScale.y}, color);
    uint32_t id = Vertex(d, normal, {0, uvScale.y}, color);
    Emit(ia, ib, ic, worldNormal);
    Emit(ia, ic, id, worldNormal);
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Color color, Vec2 ua, Vec2 ub,
                           Vec2 uc) {
    Vec3 worldNormal = normalMatrix_.TransformVector(normal);
    uint32_t ia = Vertex(a, normal, ua, color);
    uint32_t ib = Vertex(b, normal, ub, color);
    uint32_t ic = Vertex(c, normal, uc, color);
    Emit(ia, ib, ic, worldNormal);
}

MeshBuilder& MeshBuilder::Box(Vec3 size, Vec3 center, Color color) {
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    const float half[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        // The two other axes span the face, taken cyclically. For size (2, 4, 6) and i = 0, u is
        // (0, 2, 0) and v is (0, 0, 3), and the face centre lies 1 from the box centre along x.
        Vec3 u = axes[(i + 1) % 3] * half[(i + 1) % 3];
        Vec3 v = axes[(i + 2) % 3] * half[(i + 2) % 3];
        for (float s : {1.0f, -1.0f}) {
            Vec3 n = axes[i] * s;
            Vec3 c = center + n * half[i];
            Quad(c - u - v, c + u - v, c + u + v, c - u + v, n, color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, Axis axis, Vec3 center,
                                   Color color) {
    segments = std::max(segments, 3);
    Vec3 a = AxisVector(axis);
    Vec3 u = axis == Axis::X ? Vec3::Forward() : Vec3::Right();
    Vec3 v = axis == Axis::Y ? Vec3::Forward() : Vec3::Up();
    Vec3 top = center + a * (height * 0.5f), bottom = center - a * (height * 0.5f);
    auto dir = [&](float angle) { return u * std::cos(angle) + v * std::sin(angle); };
    // Offset by half a segment so a side (not an edge) faces each principal direction.
    float step = 2.0f * kPi / static_cast<float>(segments);
    for (int k = 0; k < segments; ++k) {
        // Both ends from the segment number, so neighbours share their corners bit for bit.
        float t0 = step * (static_cast<float>(k) + 0.5f),
              t1 = step * (static_cast<float>(k) + 1.5f);
        // The radius reaches the corners, so the flat sides lie slightly nearer the axis: with 8
        // segments, at about 0.924 of the radius.
        Vec3 d0 = dir(t0) * radius, d1 = dir(t1) * radius;
        Quad(bottom + d0, bottom + d1, top + d1, top + d0, dir(t0 + step * 0.5f), color);
        auto capUv = [&](float t) {
            return Vec2{0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)};
        };
        Triangle(top, top + d0, top + d1, a, color, {0.5f, 0.5f}, capUv(t0), capUv(t1));
        Triangle(bottom, bottom + d1, bottom + d0, -a, color, {0.5f, 0.5f}, capUv(t1), capUv(t0));
    }
    return *this;
}

MeshBuilder& MeshBuilder::Disc(float radius, int segments, Axis axis, Vec3 center, float facing,
                               Color color) {
    segments = std::max(segments, 3);
    Vec3 a = AxisVector(axis) * (facing >= 0 ? 1.0f : -1.0f);
    // These directions and the half-segment offset below must match Cylinder's, or the corners no
    // longer meet those of its caps.
    Vec3 u = axis == Axis::X ? Vec3::Forward() : Vec3::Right();
    Vec3 v = axis == Axis::Y ? Vec3::Forward() : Vec3::Up();
    auto corner = [&](float t) { return center + (u * std::cos(t) + v * std::sin(t)) * radius; };
    auto uv = [](float t) { return Vec2{0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)}; };
    float step = 2.0f * kPi / static_cast<float>(segments);
    for (int k = 0; k < segments; ++k) {
        float t0 = step * (static_cast<float>(k) + 0.5f),
              t1 = step * (static_cast<float>(k) + 1.5f);
        // Emit winds each triangle to face `a`.
        Triangle(center, corner(t0), corner(t1), a, color, {0.5f, 0.5f}, uv(t0), uv(t1));
    }
    return *this;
}

MeshBuilder& MeshBuilder::Extrusion(const std::vector<Vec2>& outline, float depth, Axis axis,
                                    Vec3 center, Color color) {
    if (outline.size() < 3) return *this;
    // Flips the side normals of a clockwise outline so they still point outwards.
    float orientation = SignedArea(outline) >= 0 ? 1.0f : -1.0f;
    float hd = depth * 0.5f;
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 q0 = outline[i], q1 = outline[(i + 1) % n];
        Vec2 e = q1 - q0;
        // A repeated point makes an edge without length, which has no direction to take a normal
        // from.
        if (std::fabs(e.x) + std::fabs(e.y) < 1e-9f) continue;
        // The edge turned clockwise by a quarter: the bottom edge (1, 0) of a counter-clockwise
        // square gives (0, -1), away from the inside.
        Vec2 outward = Vec2{e.y, -e.x} * orientation;
        Vec3 normal = OutlineTo3D(outward, 0, axis).Normalized();
        Quad(center + OutlineTo3D(q0, -hd, axis), center + OutlineTo3D(q1, -hd, axis),
             center + OutlineTo3D(q1, hd, axis), center + OutlineTo3D(q0, hd, axis), normal, color,
             {std::sqrt(e.x * e.x + e.y * e.y), std::max(depth, 1e-3f)});
    }
    std::vector<uint32_t> tris = TriangulatePolygon(outline);
    Vec3 a = AxisVector(axis);
    for (float side : {1.0f, -1.0f}) {
        // Both caps use the same triangles. Emit reverses them where needed, which also covers
        // axes X and Y, whose mapping to 3D mirrors the outline.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec2 qa = outline[tris[t]], qb = outline[tris[t + 1]], qc = outline[tris[t + 2]];
            Triangle(center + OutlineTo3D(qa, hd * side, axis),
                     center + OutlineTo3D(qb, hd * side, axis),
                     center + OutlineTo3D(qc, hd * side, axis), a * side, color, qa, qb, qc);
        }
    }
    return *this;
}

// A single face without an underside, so culling hides it from below.
MeshBuilder& MeshBuilder::Plane(Vec2 size, Vec3 center, Vec2 uvTiling, Color color) {
    float hx = size.x * 0.5f, hz = size.y * 0.5f;
    Quad(center + Vec3{-hx, 0, -hz}, center + Vec3{hx, 0, -hz}, center + Vec3{hx, 0, hz},
         center + Vec3{-hx, 0, hz}, Vec3::Up(), color, uvTiling);
    return *this;
}

MeshBuilder& MeshBuilder::Wedge(Vec3 size, Vec3 center, Color color) {
    Vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + Vec3{x, y, z}; };
    Quad(p(-h.x, -h.y, -h.z), p(h.x, -h.y, -h.z), p(h.x, h.y, -h.z), p(-h.x, h.y, -h.z),
         -Vec3::Forward(), color);
    Quad(p(-h.x, -h.y, -h.z), p(h.x, -h.y, -h.z), p(h.x, -h.y, h.z), p(-h.x, -h.y, h.z),
         -Vec3::Up(), color);
    // The slope runs along (0, -size.y, size.z), and this normal is perpendicular to it. Size (1,
    // 3, 4) gives (0, 4, 3), normalised to (0, 0.8, 0.6).
    Quad(p(-h.x, h.y, -h.z), p(h.x, h.y, -h.z), p(h.x, -h.y, h.z), p(-h.x, -h.y, h.z),
         Vec3{0, size.z, size.y}.Normalized(), color);
    for (float s : {1.0f, -1.0f})
        Triangle(p(s * h.x, -h.y, -h.z), p(s * h.x, h.y, -h.z), p(s * h.x, -h.y, h.z),
                 Vec3::Right() * s, color, {0, 0}, {0, 1}, {1, 0});
    return *this;
}

// Takes the whole index list, whatever the sub-meshes. A mesh whose lists were released adds
// nothing.
MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Mat4& transform, Color tint) {
    Mesh withNormals;
    const Mesh* src = &mesh;
    // Missing normals are computed on a copy, as the source may be shared and must stay unchanged.
    if (mesh.normals.size() != mesh.positions.size()) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        src = &withNormals;
    }
    Mat4 full = transform_ * transform;
    Mat4 normals = InverseTranspose(full);
    // Must be read before the vertices are added: with 24 vertices present, source index 5 becomes
    // 29.
    auto base = static_cast<uint32_t>(mesh_.positions.size());
    for (size_t v = 0; v < src->positions.size(); ++v) {
        mesh_.positions.push_back(full.TransformPoint(src->positions[v]));
        mesh_.normals.push_back(normals.TransformVector(src->normals[v]).Normalized());
        mesh_.uvs.push_back(v < src->uvs.size() ? src->uvs[v] : Vec2{});
        mesh_.colors.push_back(v < src->colors.size() ? Multiply(src->colors[v], tint) : tint);
    }
    // A mirroring transform turns the triangles inside out unless their order flips too.
    Vec3 x = full.TransformVector(Vec3::Right()), y = full.TransformVector(Vec3::Up()),
         z = full.TransformVector(Vec3::Forward());
    // The triple product of the transformed axes is negative for a mirror: scaling x by -1 gives
    // -1.
    bool mirrored = Dot(Cross(x, y), z) < 0;
    for (size_t i = 0; i + 2 < src->indices.size(); i += 3) {
        uint32_t a = src->indices[i], b = src->indices[i + 1], c = src->indices[i + 2];
        if (mirrored) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {base + a, base + b, base + c});
    }
    return *this;
}

MeshRef MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    BuildInto(*mesh);
    return mesh;
}

void MeshBuilder::BuildInto(Mesh& out) const {
    // The merge replaces the contents of `out`, so its name is saved first and put back
    // afterwards.
    std::string name = out.name;
    MergeMeshes({{&mesh_, Mat4::Identity()}}, out);
    out.name = std::move(name);
}

void MeshBuilder::Clear() {
    mesh_ = Mesh();
}

// This and the helpers below use a fresh builder, so no earlier transform affects the piece.
MeshRef MakeBox(Vec3 size, Vec3 center, Color color) {
    return MeshBuilder().Box(size, center, color).Build("box");
}
MeshRef MakeCylinder(float radius, float height, int segments, Axis axis, Color color) {
    return MeshBuilder().Cylinder(radius, height, segments, axis, {}, color).Build("cylinder");
}
MeshRef MakeExtrusion(const std::vector<Vec2>& outline, float depth, Axis axis, Color color) {
    return MeshBuilder().Extrusion(outline, depth, axis, {}, color).Build("extrusion");
}
MeshRef MakePlane(Vec2 size, Vec2 uvTiling, Color color) {
    return MeshBuilder().Plane(size, {}, uvTiling, color).Build("plane");
}
MeshRef MakeWedge(Vec3 size, Vec3 center, Color color) {
    return MeshBuilder().Wedge(size, center, color).Build("wedge");
}

}  // namespace lr
