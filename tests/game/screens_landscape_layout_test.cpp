// The second placement screens take in a wide window.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/landscape_layout.h"

namespace lr {
namespace {

// Builds small object trees by hand on a bare Engine and checks where LandscapeLayout puts their
// elements as the window changes shape. The first fixture covers a panel with one resized window
// and one picture for wide windows only; the second adds a Canvas, so that extra height on tall
// phones can be worked out in canvas units. Elements are registered with the layout first, then
// the screen size is set, and the placement follows when the panel is activated or at the next
// frame. Both fixtures expect the original placement back in an upright window.
class LandscapeLayoutTest : public ::testing::Test {
  protected:
    LandscapeLayoutTest()
        : panel(engine.GetScene().CreateObject("Panel")),
          window(engine.GetScene()
                     .CreateObject("Window", &panel)
                     .AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 10}, Vec2{660, 1060})),
          wideOnly(engine.GetScene().CreateObject("Picture", &panel)),
          layout(panel.AddComponent<LandscapeLayout>()) {
        layout.AddSized(window, {0, 35}, {1760, 1080});
        layout.AddWideOnly(wideOnly);
        // The panel starts hidden, so each test decides when it is shown and against which window
        // size.
        panel.SetActive(false);
    }
    // Must stay the first member: members are initialised in the order they are declared, and the
    // references below are bound to objects made in this engine's scene.
    Engine engine;
    SceneObject& panel;
    UiRect& window;
    SceneObject& wideOnly;
    LandscapeLayout& layout;
};

TEST_F(LandscapeLayoutTest, APanelShownMidFrameIsPlacedForTheWindowAtOnce) {
    // Shown by a routine after the frame's Start calls: drawn this frame, so placed now.
    engine.SetScreenSize({1280, 720});
    // No frame is stepped between this and the checks, so activating the panel must itself place
    // its elements.
    panel.SetActive(true);
    EXPECT_EQ(window.anchoredPosition.y, 35);
    EXPECT_EQ(window.sizeDelta.x, 1760);
    EXPECT_EQ(window.sizeDelta.y, 1080);
    EXPECT_TRUE(wideOnly.ActiveInHierarchy());

    panel.SetActive(false);
    engine.SetScreenSize({720, 1280});
    panel.SetActive(true);
    // These are the values given to the window in the constructor, so the layout has to remember
    // them before it writes the wide ones.
    EXPECT_EQ(window.anchoredPosition.y, 10);
    EXPECT_EQ(window.sizeDelta.x, 660);
    EXPECT_EQ(window.sizeDelta.y, 1060);
    EXPECT_FALSE(wideOnly.ActiveInHierarchy());
}

TEST_F(LandscapeLayoutTest, TurningTheWindowWhileShownSwitchesAtTheNextFrame) {
    panel.SetActive(true);
    engine.Frame(1.0f / 60);
    ASSERT_EQ(window.sizeDelta.x, 660);
    engine.SetScreenSize({2400, 1080});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(window.sizeDelta.x, 1760);
    // Moves made within one orientation are left alone.
    window.anchoredPosition.x = 40;
    // The orientation has not changed, so this frame must not write the placement again and undo
    // the move to 40.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(window.anchoredPosition.x, 40);
}

// A panel on a canvas made for 720x1280: a score that rises and a picture that grows on taller
// phones, and a road that turns across a wide window.
class TallLayoutTest : public ::testing::Test {
  protected:
    TallLayoutTest()
        : canvas(engine.GetScene().CreateObject("Canvas")),
          panel(engine.GetScene().CreateObject("Panel", &canvas)),
          score(engine.GetScene()
                    .CreateObject("Score", &panel)
                    .AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 520}, Vec2{660, 110})),
          picture(engine.GetScene()
                      .CreateObject("Picture", &panel)
                      .AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 150}, Vec2{292, 480})),
          road(engine.GetScene()
                   .CreateObject("Road", &panel)
                   .AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{420, 4000})) {
        canvas.AddComponent<Canvas>().referenceResolution = {720, 1280};
        panel.AddComponent<UiRect>();
        LandscapeLayout& layout = panel.AddComponent<LandscapeLayout>();
        // The offset is per canvas unit of extra height: with 320 extra, y moves by 0.5 * 320 =
        // 160. The same element also gets a landscape place on the next line, and the two must not
        // add up.
        layout.AddTall(score, {0, 0.5f});
        layout.Add(score, {470, 405}, 1.5f);
        // This one grows without moving: its scale gains 0.001 per extra unit, so 320 extra gives
        // 1.32.
        layout.AddTall(picture, {0, 0}, 0.001f);
        layout.AddTurned(road, {0, -10}, 1.6f, -90);
    }
    /// The element's turn counter-clockwise, in [0, 360) degrees.
    static float Turn(const UiRect& rect) {
        // Adding 360 first keeps a small negative angle out of fmod's negative results: -90
        // becomes 270. A value just under 360, such as 359.995 from rounding, is reported as 0 so
        // that an upright element compares near 0.
        float z = std::fmod(rect.Object().LocalEulerAngles().z + 360.0f, 360.0f);
        return z > 359.99f ? 0 : z;
    }
    Engine engine;
    SceneObject& canvas;
    SceneObject& panel;
    UiRect& score;
    UiRect& picture;
    UiRect& road;
};

TEST_F(TallLayoutTest, ATallPhoneSpreadsTheListedElementsOverItsExtraHeight) {
    struct Case {
        Vec2 window;
        float extra;  // canvas units above 1280
    };
    // The canvas is fitted to the width here: 1080 / 720 = 1.5, so 2400 pixels are 1600 units, 320
    // above 1280, and 2520 give 400. At 900x1200 the height is only 960 units, and the extra stays
    // at 0 instead of going negative.
    for (const Case& c : {Case{{720, 1280}, 0}, Case{{1080, 2400}, 320}, Case{{1080, 2520}, 400},
                          Case{{900, 1200}, 0}}) {
        SCOPED_TRACE(c.window.y);
        engine.SetScreenSize(c.window);
        engine.Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(LandscapeLayout::ExtraHeight(score, c.window), c.extra);
        EXPECT_FLOAT_EQ(score.anchoredPosition.y, 520 + 0.5f * c.extra);
        EXPECT_FLOAT_EQ(score.Object().LocalScale().x, 1);
        EXPECT_FLOAT_EQ(picture.Object().LocalScale().x, 1 + 0.001f * c.extra);
        EXPECT_FLOAT_EQ(picture.anchoredPosition.y, 150);
        EXPECT_NEAR(Turn(road), 0, 0.01f);
    }
}

TEST_F(TallLayoutTest, AWideWindowTakesTheLandscapePlacementsAndTurnsBackUpright) {
    // Starting from a tall window gives the score an offset that the landscape placement must then
    // replace, not build on.
    engine.SetScreenSize({1080, 2400});
    engine.Frame(1.0f / 60);
    engine.SetScreenSize({2400, 1080});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(score.anchoredPosition.x, 470);
    EXPECT_FLOAT_EQ(score.anchoredPosition.y, 405);
    EXPECT_FLOAT_EQ(picture.Object().LocalScale().x, 1);  // no extra height in a wide window
    // The turn of -90 given to AddTurned reads as 270 in the range Turn returns.
    EXPECT_NEAR(Turn(road), 270, 0.01f);
    // Running across the window: wider than tall on screen, and past both of its sides.
    Rect across = road.ScreenRect();
    EXPECT_GT(across.Width(), across.Height());
    EXPECT_LT(across.min.x, 0);
    EXPECT_GT(across.max.x, 2400);

    engine.SetScreenSize({1080, 2520});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(score.anchoredPosition.x, 0);
    // Counted from the original 520, this is 720; offsets left over from the earlier 2400 window
    // or the landscape place would show up here.
    EXPECT_FLOAT_EQ(score.anchoredPosition.y, 520 + 0.5f * 400);
    EXPECT_FLOAT_EQ(score.Object().LocalScale().x, 1);
    EXPECT_NEAR(Turn(road), 0, 0.01f);
    EXPECT_GT(road.ScreenRect().Height(), road.ScreenRect().Width());
}

}  // namespace
}  // namespace lr
