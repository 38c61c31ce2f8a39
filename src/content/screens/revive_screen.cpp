#include "content/screens/revive_screen.h"

#include "content/screens/screen_anchors.h"
#include "content/screens/screen_widgets.h"
#include "platform/core/scene_object.h"
#include "platform/render/scene_dimmer.h"
#include "platform/ui/button_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/landscape_layout.h"
#include "screens/revive_controller.h"
#include "screens/scenery_clearance.h"
#include "screens/ui_manager.h"

namespace lr {

namespace {

using namespace screen_anchors;
using namespace screen_colors;

// The offer sits low: the burning wreck lands in the middle of the screen and stays in sight
// between the title and the countdown.
constexpr Vec2 kRing{0, -140};
// Where the offer goes in a wide window (the skip button mirrors the ring) and how much larger.
constexpr Vec2 kWideTitle{0, 400};
constexpr Vec2 kWideRing{470, -60};
constexpr float kWideScale = 1.25f;
// Per canvas unit of height a tall phone has above 9:16: how far the title rises and the
// offer sinks.
constexpr float kTallRise = 0.45f;
constexpr float kTallSink = 0.25f;
// How bright the road stays behind the offer.
constexpr float kBrightness = 0.42f;

}  // namespace

void BuildReviveScreen(ScreenWidgets& kit, SceneObject& canvas, UIManager& ui) {
    ReviveController* controller = ui.revive.Get();
    if (!controller) return;
    ReviveController& offer = *controller;
    auto click = [&](void (ReviveController::*handler)()) {
        return ButtonHandler(ui, &UIManager::PlayButtonSound).Then(ButtonHandler(offer, handler));
    };

    SceneObject& panel = kit.Stretch(canvas, "ReviveUI");
    panel.GetComponent<UiRect>()->blocksInput = true;
    offer.reviveUI = &panel;
    panel.AddComponent<SceneDimmer>(kBrightness);

    UiText& title = kit.Label(panel, "Title", kCentre, {0, 300}, {660, 120}, "CONTINUE?",
                              {.size = 88, .color = kYellow, .outline = 6});

    SceneObject& ring = kit.Node(panel, "Countdown", kCentre, kRing, {340, 340});
    UiImage& track = ring.AddComponent<UiImage>(Color::White().WithAlpha(0.18f));
    track.sprite = kit.RingTexture();
    track.roundInner = ScreenWidgets::kRingHole;
    SceneObject& coverObject = kit.Node(ring, "ReviveCoverImg", kCentre, {0, 0}, {340, 340});
    UiImage& cover = coverObject.AddComponent<UiImage>(kYellow);
    cover.sprite = kit.RingTexture();
    cover.roundInner = ScreenWidgets::kRingHole;
    cover.fillMethod = FillMethod::Radial360;
    cover.fillOrigin = FillOrigin::Top;
    cover.fillClockwise = true;
    cover.fillAmount = 1;
    offer.reviveCoverImg = &cover;

    ButtonParts revive = kit.Button(panel, "ReviveBtn", kCentre, kRing, {250, 250}, kGreen, 125,
                                    click(&ReviveController::ReviveBtn));
    kit.IconImage(revive.content, Icon::Video, kCentre, {0, 30}, 100);
    kit.Label(revive.content, "Label", kCentre, {0, -52}, {210, 56}, "REVIVE",
              {.size = 42, .outline = 3});

    UiText& hint = kit.Label(panel, "Hint", kCentre, {0, kRing.y - 215}, {660, 50},
                             "Watch a video to keep driving", {.size = 32, .outline = 2});

    ButtonParts skip = kit.Button(panel, "SkipBtn", kCentre, {0, kRing.y - 330}, {280, 100}, kRed,
                                  50, click(&ReviveController::SkipBtn));
    kit.Label(skip.content, "Label", kCentre, {-24, 0}, {150, 70}, "SKIP",
              {.size = 46, .outline = 3});
    kit.IconImage(skip.content, Icon::Skip, kCentre, {78, 0}, 46);

    // In a wide window the offer opens to both sides of the wreck: the revive ring on the right,
    // skip on the left, both larger, and the burning car stays in the clear between them.
    LandscapeLayout& wide = panel.AddComponent<LandscapeLayout>();
    wide.Add(*title.Object().GetComponent<UiRect>(), kWideTitle, 1.2f);
    for (SceneObject* o : {&ring, &revive.root})
        wide.Add(*o->GetComponent<UiRect>(), kWideRing, kWideScale);
    wide.Add(*hint.Object().GetComponent<UiRect>(), {kWideRing.x, kWideRing.y - 215 * kWideScale},
             1.2f);
    wide.Add(*skip.root.GetComponent<UiRect>(), {-kWideRing.x, kWideRing.y}, kWideScale);
    // On a phone taller than 9:16 the camera frames the road from further back and the wreck
    // lands higher, just under the title: the title rises and the offer sinks, so it burns in
    // the clear between them.
    wide.AddTall(*title.Object().GetComponent<UiRect>(), {0, kTallRise});
    for (SceneObject* o : {&ring, &revive.root, &hint.Object(), &skip.root})
        wide.AddTall(*o->GetComponent<UiRect>(), {0, -kTallSink});
    for (SceneObject* part : {&title.Object(), &ring, &hint.Object(), &skip.root})
        part->AddComponent<SceneryClearance>();
    panel.SetActive(false);
}

}  // namespace lr
