#include "platform/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lr {
namespace {

void ExpectBounds(const Mesh& m, Vec3 center, Vec3 extents, float tolerance = 1e-4f) {
    Bounds b = m.LocalBounds();
    for (int i = 0; i < 3; ++i) {
        const float* bc = &b.center.x;
        const float* be = &b.extents.x;
        EXPECT_NEAR(bc[i], (&center.x)[i], tolerance) << "centre axis " << i;
        EXPECT_NEAR(be[i], (&extents.x)[i], tolerance) << "extent axis " << i;
    }
}

// For a convex solid: every triangle is wound outwards (away from `inside`), its vertices
// carry its flat normal, and the surface is closed (signed volume matches `volume`).
void ExpectClosedConvexSolid(const Mesh& m, Vec3 inside, float volume) {
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    float signedVolume = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        Vec3 n = Cross(b - a, c - a);
        ASSERT_GT(n.Length(), 1e-7f) << "degenerate triangle " << i / 3;
        EXPECT_GT(Dot(n, (a + b + c) / 3.0f - inside), 0) << "triangle " << i / 3 << " faces in";
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(Dot(m.normals[m.indices[i + k]], n.Normalized()), 0.999f) << "not flat";
        signedVolume += Dot(a - inside, Cross(b - inside, c - inside)) / 6.0f;
    }
    EXPECT_NEAR(signedVolume, volume, volume * 1e-3f);
}

TEST(MeshBuilder, PiecesAreClosedOutwardSolidsWithTheRightBounds) {
    MeshRef box = MakeBox({2, 4, 6}, {1, 2, 3}, Color::Blue());
    ExpectBounds(*box, {1, 2, 3}, {1, 2, 3});
    ExpectClosedConvexSolid(*box, {1, 2, 3}, 48);
    EXPECT_EQ(box->colors[0], Color::Blue());
    EXPECT_EQ(box->SubMeshCount(), 1u);

    const int segments = 8;
    float apothem = std::cos(kPi / segments);
    float polygonArea = segments * std::sin(2 * kPi / segments) / 2;  // unit radius
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        SCOPED_TRACE(static_cast<int>(axis));
        MeshRef cyl = MakeCylinder(1, 3, segments, axis);
        ExpectClosedConvexSolid(*cyl, {}, polygonArea * 3);
        Bounds b = cyl->LocalBounds();
        float along = axis == Axis::X ? b.extents.x : axis == Axis::Y ? b.extents.y : b.extents.z;
        EXPECT_NEAR(along, 1.5f, 1e-5f);
        // Sides face the principal directions: the radius extent is the apothem.
        float across = axis == Axis::Y ? b.extents.x : b.extents.y;
        EXPECT_NEAR(across, apothem, 1e-5f);
    }

    MeshRef wedge = MakeWedge({2, 1, 4});
    ExpectBounds(*wedge, {}, {1, 0.5f, 2});
    ExpectClosedConvexSolid(*wedge, {0, -0.3f, -1.0f}, 4);
    // The slope faces up and forward.
    bool sawSlope = false;
    for (Vec3 n : wedge->normals) sawSlope |= n.y > 0.1f && n.z > 0.1f;
    EXPECT_TRUE(sawSlope);
}

TEST(MeshBuilder, ExtrusionHandlesConcaveOutlinesEitherWinding) {
    // An L: area 3 (three unit squares).
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        std::vector<Vec2> outline = l;
        if (reversed) std::reverse(outline.begin(), outline.end());
        std::vector<uint32_t> tris = TriangulatePolygon(outline);
        ASSERT_EQ(tris.size(), 12u);  // n - 2 triangles
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vec2 a = outline[tris[i]], b = outline[tris[i + 1]], c = outline[tris[i + 2]];
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_EQ(cross > 0, !reversed);  // wound like the outline
            area += std::fabs(cross) / 2;
        }
        EXPECT_NEAR(area, 3, 1e-5f);

        MeshRef prism = MakeExtrusion(outline, 2, Axis::X);
        ExpectBounds(*prism, {0, 1, 1}, {1, 1, 1});  // outline (u, v) = (z, y) for axis X
        // Closed surface: signed volume about any point is the solid's volume.
        float volume = 0;
        for (size_t i = 0; i < prism->indices.size(); i += 3) {
            Vec3 a = prism->positions[prism->indices[i]],
                 b = prism->positions[prism->indices[i + 1]],
                 c = prism->positions[prism->indices[i + 2]];
            volume += Dot(a, Cross(b, c)) / 6.0f;
        }
        EXPECT_NEAR(volume, 6, 1e-3f);
    }
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}}).empty());
    // Collinear points break nothing: no degenerate triangle, the area is kept.
    std::vector<Vec2> square = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::vector<uint32_t> tris = TriangulatePolygon(square);
    float squareArea = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vec2 a = square[tris[i]], b = square[tris[i + 1]], c = square[tris[i + 2]];
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 1e-6f);
        squareArea += cross / 2;
    }
    EXPECT_NEAR(squareArea, 4, 1e-5f);
    EXPECT_EQ(MakeExtrusion({{0, 0}, {1, 0}}, 1)->VertexCount(), 0u);
}

TEST(MeshBuilder, PlaneTilesItsUvs) {
    MeshRef plane = MakePlane({10, 40}, {2, 8});
    ExpectBounds(*plane, {}, {5, 0, 20});
    float maxU = 0, maxV = 0;
    for (Vec2 uv : plane->uvs) {
        maxU = std::max(maxU, uv.x);
        maxV = std::max(maxV, uv.y);
    }
    EXPECT_FLOAT_EQ(maxU, 2);
    EXPECT_FLOAT_EQ(maxV, 8);
    for (size_t i = 0; i < plane->indices.size(); i += 3) {
        Vec3 a = plane->positions[plane->indices[i]], b = plane->positions[plane->indices[i + 1]],
             c = plane->positions[plane->indices[i + 2]];
        EXPECT_GT(Cross(b - a, c - a).y, 0);  // faces up
    }
}

TEST(MeshBuilder, ManyPiecesBecomeOneMeshThroughTheirTransforms) {
    MeshBuilder b;
    b.Box({1, 1, 1}, {0, 0.5f, 0}, Color::Blue());
    b.SetTransform({10, 0, 0}, {0, 90, 0}, {1, 2, 1});
    b.Box({1, 1, 4}, {}, Color::Magenta());
    b.SetTransform(Mat4::Scaling({-1, 1, 1}));  // mirrored: must stay outward
    b.Box({1, 1, 1}, {3, 0, 0});
    MeshRef m = b.Build("lamp");
    EXPECT_EQ(m->name, "lamp");
    EXPECT_EQ(m->SubMeshCount(), 1u);
    EXPECT_EQ(m->VertexCount(), 72u);
    Bounds bounds = m->LocalBounds();
    EXPECT_NEAR(bounds.Max().x, 12, 1e-4f);     // the rotated 4-long box spans x 8..12
    EXPECT_NEAR(bounds.Min().x, -3.5f, 1e-4f);  // the mirrored box sits at x = -3
    EXPECT_NEAR(bounds.Max().y, 1, 1e-4f);
    // The mirrored box (the last 36 indices) is still wound outwards.
    for (size_t i = 72; i < m->indices.size(); i += 3) {
        Vec3 a = m->positions[m->indices[i]], b2 = m->positions[m->indices[i + 1]],
             c = m->positions[m->indices[i + 2]];
        EXPECT_GT(Dot(Cross(b2 - a, c - a), (a + b2 + c) / 3.0f - Vec3{-3, 0, 0}), 0);
    }

    MeshBuilder merged;
    merged.Append(*m, Mat4::Translation({0, 5, 0}), {0.5f, 0.5f, 0.5f, 1});
    MeshRef twice = merged.Append(*m).Build();
    EXPECT_EQ(twice->VertexCount(), 144u);
    EXPECT_NEAR(twice->LocalBounds().Max().y, 6, 1e-4f);
    EXPECT_FLOAT_EQ(twice->colors[0].b, 0.5f);  // blue times the grey tint

    // Rebuilding into an existing mesh bumps its version so the GPU copy refreshes.
    uint64_t before = m->Version();
    b.BuildInto(*m);
    EXPECT_GT(m->Version(), before);
}

}  // namespace
}  // namespace lr
