// Anchored placement and hit-testing on portrait and landscape screens.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lr {
namespace {

using testing::UiFixture;

// Compares the four edges separately, so one failure shows which edges are off. The y axis runs
// down here: min is the top-left corner on the screen and max the bottom-right. The tolerance of
// 0.01 pixels leaves room for float rounding only.
void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.min.x, expected.min.x, 0.01f);
    EXPECT_NEAR(r.min.y, expected.min.y, 0.01f);
    EXPECT_NEAR(r.max.x, expected.max.x, 0.01f);
    EXPECT_NEAR(r.max.y, expected.max.y, 0.01f);
}

// The blend at 0.5 is a geometric mean of the width and height ratios, not an arithmetic one. On
// 1280x720 the ratios 1.7778 and 0.5625 multiply to 1, so the scale is 1.0, where a plain average
// would give 1.17. On 360x1280 the ratios are 0.5 and 1, giving the square root of 0.5, 0.70711.
TEST(CanvasScale, FollowsWidthHeightOrTheirBlend) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{720, 1280}, 0.5f, 1.0f},     {{1080, 1920}, 0.0f, 1.5f},   {{1080, 1920}, 1.0f, 1.5f},
        {{1280, 720}, 0.0f, 1.7778f},  {{1280, 720}, 1.0f, 0.5625f}, {{1280, 720}, 0.5f, 1.0f},
        {{360, 1280}, 0.5f, 0.70711f},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-3f) << c.screen.x << "x" << c.screen.y;
    }
    Canvas fixed;
    // In this mode the screen size does not affect the scale; it only sets how many units fit,
    // 1280 / 2 = 640 by 720 / 2 = 360.
    fixed.scaleMode = CanvasScaleMode::ConstantPixelSize;
    fixed.scaleFactor = 2;
    EXPECT_EQ(fixed.ScaleFor({1280, 720}), 2.0f);
    EXPECT_EQ(fixed.SizeFor({1280, 720}), (Vec2{640, 360}));
}

class RectLayoutTest : public UiFixture {};

// Anchors, pivots and positions count y upwards from the bottom of the parent, while the expected
// rectangles count y downwards from the top of the screen. For the top-right case in portrait the
// pivot lands at (700, 1260) from the bottom left, so the 100x50 box spans y 1210 to 1260, which
// is 20 to 70 on the screen.
TEST_F(RectLayoutTest, AnchorsKeepCornersAndEdgesOnPortraitAndLandscape) {
    struct Case {
        const char* what;
        // The size is added to the span between the anchors. With equal anchors it is the plain
        // size; the left column in portrait gets 1280 - 200 = 1080 in height.
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect portrait;   // on 720x1280
        Rect landscape;  // on 1280x720
    } cases[] = {
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {100, 50},
         {{600, 20}, {700, 70}},
         {{1160, 20}, {1260, 70}}},
        {"bottom centre",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0.5f},
         {0, 100},
         {200, 80},
         {{260, 1140}, {460, 1220}},
         {{540, 580}, {740, 660}}},
        {"stretched, inset 20",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {{20, 20}, {700, 1260}},
         {{20, 20}, {1260, 700}}},
        {"top bar, full width",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 120},
         {{0, 0}, {720, 120}},
         {{0, 0}, {1280, 120}}},
        {"left column, shifted",
         {0, 0},
         {0, 1},
         {0, 0.5f},
         {30, 0},
         {100, -200},
         {{30, 100}, {130, 1180}},
         {{30, 100}, {130, 620}}},
    };
    for (const Case& c : cases) {
        for (bool landscape : {false, true}) {
            // A fresh engine for each case keeps earlier canvases out of the scene. No frame is
            // run, so ScreenRect must work out the layout on demand.
            Engine e;
            e.SetScreenSize(landscape ? Vec2{1280, 720} : Vec2{720, 1280});
            SceneObject& canvas = e.GetScene().CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            SceneObject& o = e.GetScene().CreateObject("Element", &canvas);
            auto& rect = o.AddComponent<UiRect>();
            rect.anchorMin = c.anchorMin;
            rect.anchorMax = c.anchorMax;
            rect.pivot = c.pivot;
            rect.anchoredPosition = c.position;
            rect.sizeDelta = c.size;
            SCOPED_TRACE(std::string(c.what) + (landscape ? " (landscape)" : " (portrait)"));
            ExpectRect(rect.ScreenRect(), landscape ? c.landscape : c.portrait);
        }
    }
}

TEST_F(RectLayoutTest, ChildrenAreLaidOutInTheirParentAndScaleWithTheScreen) {
    SceneObject& canvas = MakeCanvas({1440, 2560});  // twice the reference: 2 px per unit
    SceneObject& panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    SceneObject& child = MakeRect(panel, "Child", {0, 0}, {10, 10}, {50, 50});
    // With the pivot in its own corner, the child's position is the gap between the two
    // bottom-left corners.
    child.GetComponent<UiRect>()->pivot = {0, 0};
    // Panel: centred, 800x600 px. Child: 20 px in from the panel's bottom-left corner.
    ExpectRect(panel.GetComponent<UiRect>()->ScreenRect(), {{320, 980}, {1120, 1580}});
    ExpectRect(child.GetComponent<UiRect>()->ScreenRect(), {{340, 1460}, {440, 1560}});

    // An object without a UiRect passes its parent's rectangle through.
    SceneObject& group = GetScene().CreateObject("Group", &panel);
    // Centred on the panel's top-right corner (1120, 980), with 40 pixels a side, so it reaches 20
    // pixels beyond the panel.
    SceneObject& inGroup = MakeRect(group, "InGroup", {1, 1}, {0, 0}, {20, 20});
    ExpectRect(inGroup.GetComponent<UiRect>()->ScreenRect(), {{1100, 960}, {1140, 1000}});

    // Not under a canvas: no layout at all.
    SceneObject& loose = GetScene().CreateObject("Loose");
    loose.AddComponent<UiRect>();
    EXPECT_FALSE(loose.GetComponent<UiRect>()->CurrentLayout().has_value());
    EXPECT_TRUE(loose.GetComponent<UiRect>()->ScreenRect().IsEmpty());
}

TEST_F(RectLayoutTest, HitTestFollowsRotationAndScale) {
    SceneObject& canvas = MakeCanvas({720, 1280});
    SceneObject& box = MakeRect(canvas, "Box", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& rect = *box.GetComponent<UiRect>();
    const Vec2 centre{360, 640};
    EXPECT_TRUE(rect.ContainsScreenPoint(centre + Vec2{45, 45}));
    EXPECT_FALSE(rect.ContainsScreenPoint(centre + Vec2{55, 0}));

    // Turned 45 degrees: the corner region of the old square is now outside, the tip of the
    // diamond along the axis is inside.
    box.SetLocalEulerAngles({0, 0, 45});
    // The point is 63.6 pixels from the centre along what is now the box's own axis, beyond the
    // half size of 50. The tip lies at 50 * 1.414 = 70.7, so 68 is still inside.
    EXPECT_FALSE(rect.ContainsScreenPoint(centre + Vec2{45, 45}));
    EXPECT_TRUE(rect.ContainsScreenPoint(centre + Vec2{68, 0}));
    Rect bounds = rect.ScreenRect();
    // ScreenRect gives the upright box around the turned square, 100 * 1.414 wide, so it covers
    // more than the hit area.
    EXPECT_NEAR(bounds.Width(), 141.42f, 0.05f);

    // The rotation is cleared first so that the scale acts along the screen axes: the half sizes
    // become 100 across and 25 up and down.
    box.SetLocalEulerAngles({0, 0, 0});
    box.SetLocalScale({2, 0.5f, 1});
    EXPECT_TRUE(rect.ContainsScreenPoint(centre + Vec2{95, 0}));
    EXPECT_FALSE(rect.ContainsScreenPoint(centre + Vec2{0, 30}));
    box.SetLocalScale({0, 0, 1});  // collapsed: nothing is inside
    EXPECT_FALSE(rect.ContainsScreenPoint(centre));
}

}  // namespace
}  // namespace lr
