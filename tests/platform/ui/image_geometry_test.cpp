// Image geometry: fill amounts, nine-slicing and aspect fitting, measured on the built triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ui/image.h"
#include "platform/ui/picture.h"

namespace lr {
namespace {

// A 200x100 px element at the screen origin: one canvas unit per pixel, y flipped.
UiLayout Layout() {
    // The transform gives x + 100 and 50 - y, so the local corner (-100, 50) lands on screen (0,
    // 0) and (100, -50) on (200, 100).
    UiLayout l;
    l.toScreen = {1, 0, 0, -1, 100, 50};
    l.local = {{-100, -50}, {100, 50}};
    return l;
}

struct Painted {
    UiMesh mesh;
    double area = 0;
    // Starts inside out, so the first vertex replaces both corners. With no vertices it stays that
    // way, and only the triangle count is then meaningful.
    Rect bounds{{1e9f, 1e9f}, {-1e9f, -1e9f}};
};

// Paints one graphic into an empty mesh and measures the result. The area comes from the
// triangles, while the bounds take in every vertex.
Painted Paint(UiGraphic& g, UiLayout layout = Layout()) {
    Painted p;
    UiPaintContext ctx{p.mesh};
    g.Paint(layout, ctx);
    p.area = p.mesh.CoveredArea();
    for (const UiVertex& v : p.mesh.Vertices()) {
        p.bounds.min = {std::min(p.bounds.min.x, v.position.x),
                        std::min(p.bounds.min.y, v.position.y)};
        p.bounds.max = {std::max(p.bounds.max.x, v.position.x),
                        std::max(p.bounds.max.y, v.position.y)};
    }
    return p;
}

TEST(ImageFill, CoversTheFilledFractionFromItsOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        // A radial fill sweeps in proportion to the rectangle, not by true screen angle. An eighth
        // clockwise from the left ends at the top-left corner, giving the triangle (100, 50), (0,
        // 50), (0, 0) with area 100 * 50 / 2 = 2500; a true 45 degrees would give 3750.
        double area;       // of 20000 px²
        Vec2 insidePoint;  // screen point that must be covered
    } cases[] = {
        {FillMethod::None, FillOrigin::Left, true, 0.3f, 20000, {199, 99}},
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 10000, {10, 50}},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 5000, {190, 50}},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.3f, 6000, {100, 95}},
        {FillMethod::Vertical, FillOrigin::Top, true, 0.5f, 10000, {100, 5}},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 5000, {150, 25}},    // top-right
        {FillMethod::Radial360, FillOrigin::Top, false, 0.25f, 5000, {50, 25}},    // top-left
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, 10000, {50, 50}},  // left half
        {FillMethod::Radial360, FillOrigin::Right, false, 0.75f, 15000, {50, 75}},
        {FillMethod::Radial360, FillOrigin::Left, true, 0.125f, 2500, {10, 40}},
        {FillMethod::Horizontal, FillOrigin::Left, true, 1.7f, 20000, {199, 50}},
    };
    // Area alone would not notice a fill that starts from the wrong side, so each case also tests
    // a point. The first case shows that None ignores the amount, the last that 1.7 counts as 1.
    for (const Case& c : cases) {
        UiImage image(Color::White());
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        Painted p = Paint(image);
        SCOPED_TRACE(::testing::Message()
                     << int(c.method) << "/" << int(c.origin) << " " << c.amount);
        EXPECT_NEAR(p.area, c.area, 1.0);
        // The covered point lies in one of the triangles.
        bool covered = false;
        const auto& v = p.mesh.Vertices();
        for (size_t i = 0; i + 2 < v.size() && !covered; i += 3) {
            Vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position, q = c.insidePoint;
            auto cross = [](Vec2 o, Vec2 x, Vec2 y) {
                return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x);
            };
            // The point is inside when it lies on the same side of all three edges. Both signs are
            // accepted because the winding may go either way, and zero counts so that a point on a
            // shared edge is not lost.
            float s1 = cross(a, b, q), s2 = cross(b, d, q), s3 = cross(d, a, q);
            covered = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        }
        EXPECT_TRUE(covered);
    }
}

TEST(ImageFill, EmptyFillOrClearColourDrawsNothing) {
    UiImage image;
    image.fillMethod = FillMethod::Radial360;
    // NaN is listed separately because it fails every ordered comparison, so a plain "amount <= 0"
    // test would let it through.
    for (float amount : {0.0f, -1.0f, std::nanf("")}) {
        image.fillAmount = amount;
        EXPECT_EQ(Paint(image).mesh.TriangleCount(), 0u);
    }
    // The fill is full again, so the clear colour alone has to suppress the drawing; after that it
    // is the layout's zero alpha.
    image.fillAmount = 1;
    image.color = Color::Clear();
    EXPECT_EQ(Paint(image).mesh.TriangleCount(), 0u);
    UiLayout faded = Layout();
    faded.alpha = 0;
    image.color = Color::White();
    EXPECT_EQ(Paint(image, faded).mesh.TriangleCount(), 0u);
}

TEST(ImageShape, SlicedSpritesKeepCornersAndRoundedCornersCarryTheirMask) {
    auto sprite = std::make_shared<Texture>(64, 32);
    UiImage image;
    image.sprite = sprite;
    image.sliceBorder = {16, 8, 16, 8};
    Painted p = Paint(image);
    EXPECT_EQ(p.mesh.TriangleCount(), 18u);  // nine quads
    EXPECT_NEAR(p.area, 20000, 0.5);
    ASSERT_EQ(p.mesh.Batches().size(), 1u);
    EXPECT_EQ(p.mesh.Batches()[0].texture, sprite);
    // The top-left corner cell maps 16x8 sprite pixels onto 16x8 screen pixels.
    bool cornerFound = false;
    for (const UiVertex& v : p.mesh.Vertices())
        if (v.position == Vec2{16, 8}) {
            // 16 of 64 pixels across and 8 of 32 down both give 0.25.
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 0.25f, 1e-5f);
            cornerFound = true;
        }
    EXPECT_TRUE(cornerFound);

    // A frame with a clear centre leaves the centre slice out.
    image.fillCenter = false;
    p = Paint(image);
    EXPECT_EQ(p.mesh.TriangleCount(), 16u);
    // The borders leave a centre of 200 - 32 = 168 by 100 - 16 = 84 pixels, and its two triangles
    // are the ones missing from the 18.
    EXPECT_NEAR(p.area, 20000 - 168 * 84, 0.5);
    image.fillCenter = true;

    // Half-filled and sliced: the clip runs through the slices.
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.5f;
    // Half of 20000 is only right with the centre slice back in, which is why fillCenter was
    // restored first.
    EXPECT_NEAR(Paint(image).area, 10000, 0.5);

    UiImage rounded;
    rounded.cornerRadius = 80;  // more than half the height: limited to 50
    Painted r = Paint(rounded);
    ASSERT_FALSE(r.mesh.Vertices().empty());
    // The corners are not cut out of the triangles: radius and half size travel with the vertices.
    // The radius is limited to the shorter half side, min(100, 50) = 50.
    EXPECT_EQ(r.mesh.Vertices()[0].shapeRadius, 50.0f);
    EXPECT_EQ(r.mesh.Vertices()[0].shapeHalfSize, (Vec2{100, 50}));
}

TEST(ImageShape, RoundSpritesCoverTheirBandAndLeaveCornersAndHoleOut) {
    UiImage ring;
    ring.sprite = std::make_shared<Texture>(64, 64);
    ring.roundInner = 0.6f;
    Painted p = Paint(ring);  // the 200 x 100 ellipse about (100, 50)
    // The band between 0.6 and 1 of the half size, a little more where the sides cut it.
    const double band = kPi * 100 * 50 * (1 - 0.36);
    // The triangles may cover slightly more than the true band but never less, or the edge of the
    // picture would be cut off. The limit is 3 percent.
    EXPECT_GT(p.area, band);
    EXPECT_LT(p.area, band * 1.03);
    // The surplus at the outer edge must still not reach past the element's own rectangle.
    EXPECT_GE(p.bounds.min.x, 0);
    EXPECT_LE(p.bounds.max.x, 200);
    auto covered = [&](Vec2 q) {
        const auto& v = p.mesh.Vertices();
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            auto side = [&](Vec2 a, Vec2 b) {
                return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            };
            float s0 = side(v[i].position, v[i + 1].position),
                  s1 = side(v[i + 1].position, v[i + 2].position),
                  s2 = side(v[i + 2].position, v[i].position);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    };
    for (int k = 0; k < 64; ++k) {
        float a = k * 2 * kPi / 64;
        SCOPED_TRACE(k);
        // Each direction is probed half a pixel inside the outer ellipse of 100 by 50 and just
        // outside the inner one of 60 by 30, so a gap at either edge shows up.
        EXPECT_TRUE(covered({100 + 99.5f * std::cos(a), 50 + 49.5f * std::sin(a)}));
        EXPECT_TRUE(covered({100 + 61 * std::cos(a), 50 + 30.5f * std::sin(a)}));
    }
    EXPECT_FALSE(covered({100, 50}));
    EXPECT_FALSE(covered({2, 2}));
    // Texture coordinates follow the rectangle as the whole quad's would.
    for (const UiVertex& v : p.mesh.Vertices()) {
        // Each coordinate is the position divided by the element's size, so the band shows the
        // part of the texture that lies under it.
        EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-4f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-4f);
    }
    // A disc reaches the centre; a radial fill cuts the band as it cuts the quad.
    ring.roundInner = 0;
    EXPECT_NEAR(Paint(ring).area, kPi * 100 * 50, kPi * 100 * 50 * 0.03);
    ring.roundInner = 0.6f;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.25f;
    // The ring is symmetric about both axes, so a quarter sweep holds a quarter of its area. Here
    // p is still the full ring painted at the start.
    EXPECT_NEAR(Paint(ring).area, p.area / 4, p.area * 0.01);
}

TEST(ImageShape, PreserveAspectLetterboxesTheTexture) {
    auto square = std::make_shared<Texture>(10, 10);
    UiPicture picture(square);
    picture.preserveAspect = true;
    Painted p = Paint(picture);
    // The square texture grows until it fills the height, 100 by 100, and is centred: (200 - 100)
    // / 2 = 50 pixels stay free on each side.
    EXPECT_NEAR(p.bounds.min.x, 50, 1e-3f);
    EXPECT_NEAR(p.bounds.max.x, 150, 1e-3f);
    EXPECT_NEAR(p.bounds.Height(), 100, 1e-3f);
    picture.preserveAspect = false;
    EXPECT_NEAR(Paint(picture).area, 20000, 0.5);
    picture.texture.reset();
    // A picture without a texture draws nothing, unlike UiImage, which the fill cases above paint
    // without any sprite.
    EXPECT_EQ(Paint(picture).mesh.TriangleCount(), 0u);

    UiImage icon;
    icon.sprite = std::make_shared<Texture>(30, 10);  // wider than the 2:1 rectangle
    icon.preserveAspect = true;
    // At 3:1 the width is the limit: 200 pixels across leave 200 / 3, about 66.7, for the height.
    EXPECT_NEAR(Paint(icon).bounds.Height(), 200.0f / 3.0f, 1e-3f);
}

}  // namespace
}  // namespace lr
