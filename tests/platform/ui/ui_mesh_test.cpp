// The UI mesh's batches: parts of the same fill and texture share one where nothing drawn
// between them overlaps, and what overlaps is drawn in the order it was added.

#include "platform/ui/ui_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace lr {
namespace {

UiGlyphQuad Glyph(float x, Color outline = Color::Clear()) {
    UiGlyphQuad q;
    q.corners[0] = {x, 0};
    q.corners[1] = {x + 10, 0};
    q.corners[2] = {x + 10, 10};
    q.corners[3] = {x, 10};
    q.uv0 = {0.1f, 0.1f};
    q.uv1 = {0.2f, 0.2f};
    q.fill = Color::White();
    q.outline = outline;
    q.shadow = Color::Clear();
    return q;
}

void Shape(UiMesh& mesh, float x, float alpha = 0.5f, float cornerRadius = 0) {
    UiShapeStyle style;
    style.color = Color::Blue().WithAlpha(alpha);
    style.shape = {{x, 0}, {x + 10, 10}};
    style.cornerRadius = cornerRadius;
    mesh.AddPolygon(UiPolygon::Quad({x, 0}, {x + 10, 10}, {0, 0}, {1, 1}), style);
}

// What lies apart joins the latest batch of its kind, even past batches of other kinds; what
// overlaps something drawn since starts a batch after it. Glyph(), Shape() and pictures here
// are 10 pixels wide at the x given.
TEST(UiMeshBatches, SideBySidePartsShareBatchesAndOverlapsKeepThePaintersOrder) {
    UiMesh mesh;
    auto picture = std::make_shared<Texture>(4, 4);
    mesh.AddGlyphQuad(Glyph(0));
    mesh.SetTexture(TextureRef());
    Shape(mesh, 20);  // a button face between two labels
    mesh.AddGlyphQuad(Glyph(40));
    mesh.AddGlyphQuad(Glyph(60, Color::Black()));
    Shape(mesh, 80);  // the glyph left the shape's fill chosen
    mesh.SetTexture(picture);
    Shape(mesh, 100);
    mesh.AddGlyphQuad(Glyph(120));
    Shape(mesh, 140);     // back on the picture after the glyph
    Shape(mesh, 150, 1);  // an opaque picture still blends
    mesh.SetTexture(TextureRef());
    Shape(mesh, 160);
    Shape(mesh, 200, 1);  // opaque shapes draw without blending
    Shape(mesh, 220, 1);
    Shape(mesh, 5);               // over the first glyph: its batch is after the glyph's
    mesh.AddGlyphQuad(Glyph(8));  // over that shape: a batch after it
    UiGlyphQuad off = Glyph(240);
    for (Vec2& corner : off.corners) corner.x += 0.5f;
    mesh.AddGlyphQuad(off);  // off whole pixels: apart from the glyphs that sample one to one

    struct Expected {
        UiFill fill;
        bool picture;
        std::vector<float> xs;  // the parts' left edges, in drawing order
        bool opaque = false;
    };
    const std::vector<Expected> expected = {
        {UiFill::Coverage, false, {0, 40, 120}}, {UiFill::Flat, false, {20, 80, 160, 5}},
        {UiFill::Composed, false, {60}},         {UiFill::Picture, true, {100, 140, 150}},
        {UiFill::Flat, false, {200, 220}, true}, {UiFill::Coverage, false, {8}},
        {UiFill::Coverage, false, {240.5f}},
    };
    const auto& batches = mesh.Batches();
    ASSERT_EQ(batches.size(), expected.size());
    size_t next = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batches[i].fill, expected[i].fill);
        EXPECT_EQ(batches[i].opaque, expected[i].opaque);
        EXPECT_EQ(batches[i].texture, expected[i].picture ? picture : TextureRef());
        EXPECT_EQ(batches[i].first, next);
        ASSERT_EQ(batches[i].count, expected[i].xs.size() * 6);
        for (size_t k = 0; k < expected[i].xs.size(); ++k) {
            float left = mesh.Vertices()[next + 6 * k].position.x;
            for (size_t v = 1; v < 6; ++v)
                left = std::min(left, mesh.Vertices()[next + 6 * k + v].position.x);
            EXPECT_FLOAT_EQ(left, expected[i].xs[k]);
        }
        next += batches[i].count;
    }
    EXPECT_EQ(next, mesh.Vertices().size());

    mesh.Clear();
    Shape(mesh, 0);
    ASSERT_EQ(mesh.Batches().size(), 1u);
    EXPECT_EQ(mesh.Batches()[0].fill, UiFill::Flat) << "a cleared mesh starts plain";
}

// A plain rounded shape is cut into the part its corner mask leaves whole, drawn with the other
// plain shapes (without blending when opaque), and its rim, drawn through the mask. The rims of
// shapes side by side share one batch; whatever is drawn over a rim comes after it. The parts
// cover the shape once.
TEST(UiMeshBatches, RoundedShapesDrawTheirRimsTogetherBeforeWhatCoversThem) {
    UiMesh mesh;
    Shape(mesh, 0, 0.5f, 3);
    Shape(mesh, 20, 0.5f, 3);
    Shape(mesh, 40, 1, 3);         // opaque: its whole part draws without blending
    mesh.AddGlyphQuad(Glyph(70));  // beside the rims
    Shape(mesh, 2, 0.5f);          // over the first shape's rim: after it
    struct Expected {
        UiFill fill;
        bool opaque;
        size_t triangles;
    };
    // The opaque shape's whole part is a batch after the first rims, and its own rims lie
    // in its box: they come after it.
    const std::vector<Expected> expected = {
        {UiFill::Flat, false, 2 * 3 * 2}, {UiFill::Rounded, false, 2 * 4 * 2},
        {UiFill::Flat, true, 3 * 2},      {UiFill::Rounded, false, 4 * 2},
        {UiFill::Coverage, false, 2},     {UiFill::Flat, false, 2}};
    const auto& batches = mesh.Batches();
    ASSERT_EQ(batches.size(), expected.size());
    for (size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batches[i].fill, expected[i].fill);
        EXPECT_EQ(batches[i].opaque, expected[i].opaque);
        EXPECT_EQ(batches[i].count, expected[i].triangles * 3);
    }
    for (size_t i = batches[1].first; i < batches[1].first + batches[1].count; ++i)
        EXPECT_FLOAT_EQ(mesh.Vertices()[i].shapeRadius, 3) << "the rim carries the mask";
    EXPECT_NEAR(mesh.CoveredArea(), 5 * 100.0, 1e-3);

    // Off whole pixels the rim takes in strips along the straight edges too; cut by a fill
    // the parts still cover the shape once. A turned shape is drawn whole, through the mask.
    for (float degrees : {0.0f, 20.0f}) {
        mesh.Clear();
        UiShapeStyle style;
        style.toScreen = Affine2::Translation({0.3f, 0.6f}) * Affine2::Rotation(degrees);
        style.shape = {{0, 0}, {40, 12}};
        style.cornerRadius = 4;
        UiPolygon cut = UiPolygon::Quad({0, 0}, {40, 12}, {}, {});
        cut.Clip({-1, 0}, -25);  // filled to x = 25
        mesh.AddPolygon(cut, style);
        EXPECT_NEAR(mesh.CoveredArea(), 25 * 12.0, 1e-2);
        ASSERT_EQ(mesh.Batches().size(), degrees == 0 ? 2u : 1u);
        EXPECT_EQ(mesh.Batches().back().fill, UiFill::Rounded);
    }
}

// Which filter a batch can be drawn with follows from how its triangles lay texels on pixels.
TEST(UiTexelMapping, TellsOneToOneFromShiftedScaledAndTurnedQuads) {
    struct Case {
        const char* name;
        Vec2 p00, p10, p11, p01;  // screen corners
        float largestStep;
        bool pixelExact;
    } cases[] = {
        {"on whole pixels", {10, 20}, {42, 20}, {42, 52}, {10, 52}, 1, true},
        {"half a pixel off", {10.5f, 20}, {42.5f, 20}, {42.5f, 52}, {10.5f, 52}, 1, false},
        {"twice the size", {10, 20}, {74, 20}, {74, 84}, {10, 84}, 0.5f, false},
        {"half the size", {10, 20}, {26, 20}, {26, 36}, {10, 36}, 2, false},
        {"mirrored", {42, 20}, {10, 20}, {10, 52}, {42, 52}, 1, false},
        {"a quarter turn", {42, 20}, {42, 52}, {10, 52}, {10, 20}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiMesh mesh;
        mesh.SetTexture(std::make_shared<Texture>(32, 32));
        mesh.AddScreenQuad(c.p00, c.p10, c.p11, c.p01, {0, 0}, {1, 1}, Color::White());
        ASSERT_EQ(mesh.Batches().size(), 1u);
        UiTexelMapping m = MeasureTexelMapping(mesh, mesh.Batches()[0], {32, 32});
        EXPECT_NEAR(m.largestStep, c.largestStep, 1e-4f);
        EXPECT_EQ(m.pixelExact, c.pixelExact);
    }
    // A batch is exact only when every triangle is: one shifted glyph spoils it. Glyph() puts
    // ten texels of a 100-texel atlas over ten whole pixels.
    UiMesh mesh;
    mesh.AddGlyphQuad(Glyph(0));
    EXPECT_TRUE(MeasureTexelMapping(mesh, mesh.Batches()[0], {100, 100}).pixelExact);
    EXPECT_FALSE(MeasureTexelMapping(mesh, mesh.Batches()[0], {64, 64}).pixelExact);
    UiGlyphQuad enlarged = Glyph(20);
    enlarged.corners[1].x += 10;
    enlarged.corners[2].x += 10;
    mesh.AddGlyphQuad(enlarged);
    ASSERT_EQ(mesh.Batches().size(), 1u);
    EXPECT_FALSE(MeasureTexelMapping(mesh, mesh.Batches()[0], {100, 100}).pixelExact);
}

TEST(UiMeshOpaqueRects, AreTheUprightOpaqueFlatQuadsAndTheWholePartsOfRoundedOnes) {
    UiMesh mesh;
    Shape(mesh, 0, 1);
    Shape(mesh, 20, 0.99f);
    mesh.AddScreenQuad({40, 0}, {50, 0}, {50, 10}, {40, 10}, {}, {}, Color::White());
    mesh.SetTexture(std::make_shared<Texture>(2, 2));
    Shape(mesh, 60, 1);  // a picture: its texels may be clear
    mesh.SetTexture(nullptr);
    UiShapeStyle turned;
    turned.toScreen = Affine2::Rotation(10);
    mesh.AddPolygon(UiPolygon::Quad({0, 20}, {10, 30}, {0, 0}, {1, 1}), turned);
    ASSERT_EQ(mesh.OpaqueRects().size(), 2u);
    EXPECT_EQ(mesh.OpaqueRects()[0].min.x, 0);
    EXPECT_EQ(mesh.OpaqueRects()[1].max.x, 50);

    // A rounded square: the parts its mask leaves whole, not the corners.
    mesh.Clear();
    Shape(mesh, 0, 1, 3);
    double whole = 0;
    for (const Rect& r : mesh.OpaqueRects()) {
        whole += r.Size().x * r.Size().y;
        EXPECT_TRUE(r.min.x >= 0 && r.max.x <= 10 && r.min.y >= 0 && r.max.y <= 10);
    }
    EXPECT_DOUBLE_EQ(whole, 100 - 4 * 9);
}

TEST(UiCoveredEdgeRows, CountRowsWhosePixelCentresAllLieInsideTheRectangles) {
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        int top, bottom;
    };
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"bottom bar", {{{0, 40}, {100, 50}}}, 0, 10},
        {"edge on a row of centres", {{{0, 40.5f}, {100, 50}}}, 0, 9},
        {"short of the right edge's centres", {{{0, 0}, {99.5f, 10}}}, 0, 0},
        {"side by side", {{{50, 0}, {100, 10}}, {{0, 0}, {50, 10}}}, 10, 0},
        {"seam on a column of centres", {{{0, 0}, {50.5f, 10}}, {{50.5f, 0}, {100, 10}}}, 0, 0},
        {"a gap", {{{0, 0}, {49, 10}}, {{51, 0}, {100, 10}}}, 0, 0},
        {"stacked", {{{0, 0}, {100, 5}}, {{0, 4}, {100, 12.2f}}}, 12, 0},
        {"not at the edge", {{{0, 5}, {100, 20}}}, 0, 0},
        {"the whole screen", {{{-10, -10}, {110, 60}}}, 50, 0},
    };
    for (const Case& c : cases) {
        EdgeRows rows = CoveredEdgeRows(c.rects, 100, 50);
        EXPECT_EQ(rows.top, c.top) << c.name;
        EXPECT_EQ(rows.bottom, c.bottom) << c.name;
    }
}

}  // namespace
}  // namespace lr
