#pragma once
// Low-poly geometry: boxes, cylinders, extrusions, planes and wedges with flat normals and
// per-vertex colours, appended into one mesh so a model made of many pieces draws in one call.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace lr {

/// A principal axis (length axis of a cylinder, extrusion direction of a prism).
enum class Axis : uint8_t { X, Y, Z };

/// Accumulates pieces into one mesh. Every piece is placed by its own centre and colour and
/// then by the builder's current transform (SetTransform), so a car or a lamp made of many
/// parts becomes ONE mesh. Faces get flat normals (each face its own vertices) and triangles
/// wound so that Cross(b - a, c - a) points out of the solid, which is what the renderer culls by.
class MeshBuilder {
  public:
    /// Transform applied to pieces added from now on (identity at first).
    MeshBuilder& SetTransform(const Mat4& transform);
    /// Shorthand for SetTransform(Mat4::Trs(position, Quat::Euler(eulerDegrees), scale)).
    MeshBuilder& SetTransform(Vec3 position, Vec3 eulerDegrees = {}, Vec3 scale = Vec3::One());
    const Mat4& Transform() const { return transform_; }

    /// An axis-aligned box of `size` around `center`. UVs run 0..1 over every face.
    MeshBuilder& Box(Vec3 size, Vec3 center = {}, Color color = Color::White());
    /// A cylinder of `radius` and `height` along `axis` around `center`, with `segments` flat
    /// sides (at least 3) and both caps.
    MeshBuilder& Cylinder(float radius, float height, int segments = 8, Axis axis = Axis::Y,
                          Vec3 center = {}, Color color = Color::White());
    /// A flat disc of `radius` with `segments` sides (at least 3) across `axis` at `center`,
    /// facing along the axis for `facing` >= 0, against it otherwise; its corners lie where a
    /// cylinder's cap of as many segments has them.
    MeshBuilder& Disc(float radius, int segments, Axis axis, Vec3 center, float facing,
                      Color color = Color::White());
    /// A prism: the closed 2D `outline` (any winding, concave allowed, no self-crossing)
    /// extruded by `depth` along `axis`, centred on `center` along the axis. The outline's
    /// (u, v) is (x, y) for axis Z, (z, y) for axis X and (x, z) for axis Y. Outlines with
    /// fewer than 3 points are skipped.
    MeshBuilder& Extrusion(const std::vector<Vec2>& outline, float depth, Axis axis = Axis::Z,
                           Vec3 center = {}, Color color = Color::White());
    /// A flat rectangle of `size` (x by z) facing +Y at `center`; UVs run 0..uvTiling so a
    /// repeating texture tiles that many times across it.
    MeshBuilder& Plane(Vec2 size, Vec3 center = {}, Vec2 uvTiling = {1, 1},
                       Color color = Color::White());
    /// A ramp filling the box of `size` around `center`: full height at the back (-Z), sloping
    /// down to the bottom edge at the front (+Z). Windscreens, bonnets, road ramps.
    MeshBuilder& Wedge(Vec3 size, Vec3 center = {}, Color color = Color::White());
    /// Appends another mesh through `transform` (then the builder's transform), its vertex
    /// colours multiplied by `tint`; meshes without colours take `tint`.
    MeshBuilder& Append(const Mesh& mesh, const Mat4& transform = Mat4::Identity(),
                        Color tint = Color::White());

    /// Vertices so far.
    size_t VertexCount() const { return mesh_.positions.size(); }
    /// The pieces as one mesh with a single sub-mesh (the builder keeps its contents).
    MeshRef Build(std::string name = {}) const;
    /// Writes the pieces into `out` (replacing it, keeping its GPU copy for refresh).
    void BuildInto(Mesh& out) const;
    /// Removes every piece; the transform stays.
    void Clear();

  private:
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Vec2 uvScale = {1, 1});
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Color color, Vec2 ua = {}, Vec2 ub = {},
                  Vec2 uc = {});
    uint32_t Vertex(Vec3 localPos, Vec3 localNormal, Vec2 uv, Color color);
    void Emit(uint32_t a, uint32_t b, uint32_t c, Vec3 wantedNormal);

    Mesh mesh_;
    Mat4 transform_;
    Mat4 normalMatrix_;  // inverse transpose of transform_
};

/// One box as its own mesh (see MeshBuilder::Box).
MeshRef MakeBox(Vec3 size, Vec3 center = {}, Color color = Color::White());
/// One cylinder as its own mesh (see MeshBuilder::Cylinder).
MeshRef MakeCylinder(float radius, float height, int segments = 8, Axis axis = Axis::Y,
                     Color color = Color::White());
/// One prism as its own mesh (see MeshBuilder::Extrusion).
MeshRef MakeExtrusion(const std::vector<Vec2>& outline, float depth, Axis axis = Axis::Z,
                      Color color = Color::White());
/// One plane as its own mesh (see MeshBuilder::Plane).
MeshRef MakePlane(Vec2 size, Vec2 uvTiling = {1, 1}, Color color = Color::White());
/// One wedge as its own mesh (see MeshBuilder::Wedge).
MeshRef MakeWedge(Vec3 size, Vec3 center = {}, Color color = Color::White());

/// Triangulates a simple polygon (ear clipping): indices into `outline`, three per triangle,
/// each triangle wound like the outline. Degenerate input gives fewer (or no) triangles.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline);

}  // namespace lr
