// The second placement screens take in a wide window.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "screens/landscape_layout.h"

namespace lr {
namespace {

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
        panel.SetActive(false);
    }
    Engine engine;
    SceneObject& panel;
    UiRect& window;
    SceneObject& wideOnly;
    LandscapeLayout& layout;
};

TEST_F(LandscapeLayoutTest, APanelShownMidFrameIsPlacedForTheWindowAtOnce) {
    // Shown by a routine after the frame's Start calls: drawn this frame, so placed now.
    engine.SetScreenSize({1280, 720});
    panel.SetActive(true);
    EXPECT_EQ(window.anchoredPosition.y, 35);
    EXPECT_EQ(window.sizeDelta.x, 1760);
    EXPECT_EQ(window.sizeDelta.y, 1080);
    EXPECT_TRUE(wideOnly.ActiveInHierarchy());

    panel.SetActive(false);
    engine.SetScreenSize({720, 1280});
    panel.SetActive(true);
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
    engine.Frame(1.0f / 60);
    EXPECT_EQ(window.anchoredPosition.x, 40);
}

}  // namespace
}  // namespace lr
