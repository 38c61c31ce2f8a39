/*
 * Puts a pause button on the HUD and a hidden pause panel on the canvas, both wired to one
 * PauseController. The controller is added first because the button handlers are bound to it; it
 * then receives the button and the panel. A LandscapeLayout on the panel holds the second set of
 * places and the scale for wide windows.
 */
#include "content/screens/pause_screen.h"

#include "content/screens/gameplay_screens.h"
#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "platform/core/scene_object.h"
#include "platform/render/scene_dimmer.h"
#include "platform/ui/button_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/landscape_layout.h"
#include "screens/pause_controller.h"
#include "screens/scenery_clearance.h"
#include "screens/ui_manager.h"

namespace lr {

namespace {

using namespace screen_anchors;
using namespace screen_colors;

constexpr float kPausedBrightness = 0.4f;
constexpr float kWideScale = 1.3f;
// The panel stands above the middle of the screen, where the paused car waits under it in sight
// (the car sits some 55 canvas units under the middle upright, 75 in a wide window).
constexpr Vec2 kTitle{0, 290}, kResume{0, 110}, kHint{0, -20};
// These places go with kWideScale: at 1.3 the 140-unit button is 182 tall and ends at 133 - 91 =
// 42, while the hint, 65 tall, starts at 12.5. Check the gaps again when changing either.
constexpr Vec2 kWideTitle{0, 339}, kWideResume{0, 133}, kWideHint{0, -20};

}  // namespace

void BuildPauseScreen(ScreenWidgets& kit, SceneObject& canvas, SceneObject& hud, UIManager& ui) {
    PauseController& pause = canvas.AddComponent<PauseController>();
    // Joins the button sound and one controller method into a single press handler. It captures
    // this function's locals by reference, so call it only while building.
    auto click = [&](void (PauseController::*handler)()) {
        return ButtonHandler(ui, &UIManager::PlayButtonSound).Then(ButtonHandler(pause, handler));
    };

    // Without the named corner point the button hangs on the HUD object itself, at the same
    // offset.
    SceneObject* corner = hud.FindChild(kHudTopLeftName);
    ButtonParts pauseBtn =
        kit.RoundIconButton(corner ? *corner : hud, "PauseBtn", kTopLeft, {64, -78}, 84, kBlue,
                            Icon::Pause, click(&PauseController::PauseBtn));
    pause.pauseBtn = &pauseBtn.root;

    SceneObject& panel = kit.Stretch(canvas, "PauseUI");
    // Presses that miss the resume button stop at the panel instead of reaching what lies behind
    // it.
    panel.GetComponent<UiRect>()->blocksInput = true;
    panel.AddComponent<SceneDimmer>(kPausedBrightness);
    pause.pauseUI = &panel;
    UiText& title = kit.Label(panel, "Title", kCentre, kTitle, {660, 130}, "PAUSED",
                              {.size = 100, .color = kYellow, .outline = 6});
    ButtonParts resume = kit.Button(panel, "ResumeBtn", kCentre, kResume, {420, 140}, kGreen, 70,
                                    click(&PauseController::ResumeBtn));
    kit.IconImage(resume.content, Icon::Play, kCentre, {-135, 0}, 76);
    kit.Label(resume.content, "Label", kCentre, {40, 0}, {260, 96}, "RESUME",
              {.size = 60, .outline = 4});
    UiText& hint = kit.Label(panel, "Hint", kCentre, kHint, {660, 50}, "The road waits for you",
                             {.size = 32, .outline = 2});

    // A wide window has the room to show the panel larger.
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    // The button's icon and label need no entries, as they hang under its root.
    wide.Add(*title.Object().GetComponent<UiRect>(), kWideTitle, kWideScale);
    wide.Add(*resume.root.GetComponent<UiRect>(), kWideResume, kWideScale);
    wide.Add(*hint.Object().GetComponent<UiRect>(), kWideHint, kWideScale);
    for (SceneObject* part : {&title.Object(), &resume.root, &hint.Object()})
        part->AddComponent<SceneryClearance>();
    pauseBtn.root.AddComponent<SceneryClearance>(true);
    // Hidden once everything is wired. The pause button hangs under the HUD, so this does not hide
    // it.
    panel.SetActive(false);
}

}  // namespace lr
