/*
 * Hangs shop pieces from the top edge of a canvas that is returned inactive: the caller adds the
 * bar and its own behaviour, then activates the canvas last.
 */
#include "content/screens/shop_top_bar.h"

#include "content/screens/screen_widgets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/screen_fitter.h"

namespace lr {

using namespace screen_colors;

SceneObject& MakeShopCanvas(Scene& scene, const char* name) {
    SceneObject& root = scene.CreateObject(name);
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {720, 1280};
    root.AddComponent<ScreenFitter>();
    return root;
}

void AddShopTopBar(ScreenWidgets& kit, SceneObject& canvas, const std::string& title,
                   ButtonHandler onBack) {
    kit.RoundIconButton(canvas, "BackBtn", {0, 1}, {84, -84}, 104, kRed, Icon::Back,
                        std::move(onBack));
    kit.Label(canvas, "Title", {0.5f, 1}, {0, -190}, {560, 96}, title,
              {.size = 72, .color = kYellow, .outline = 6});
}

UiText& AddBalancePill(ScreenWidgets& kit, SceneObject& canvas) {
    // Half the 220 width plus a margin of 52 puts the centre 162 units in, so the pill stops 52
    // units short of the right edge.
    UiImage& pill = kit.Box(canvas, "CoinsPanel", {1, 1}, {-52 - 110, -84}, {220, 64}, kPanel, 32);
    // The coin's centre sits almost on the pill's left end (-110), so it overhangs to -150. Its
    // right side reaches -66, clear of the label, which starts at 22 - 75 = -53.
    kit.IconImage(pill.Object(), Icon::Coin, {0.5f, 0.5f}, {-108, 0}, 84);
    return kit.Label(pill.Object(), "TotalCoinsTxt", {0.5f, 0.5f}, {22, 0}, {150, 56}, "0",
                     {.size = 40, .outline = 3, .align = TextAlign::Left});
}

}  // namespace lr
