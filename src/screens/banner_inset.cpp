/*
 * Shortens a UI rect to leave room for the banner at the bottom of the screen, converting its
 * pixels to canvas units.
 */
#include "screens/banner_inset.h"

#include "ads/banner_space.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace lr {

void BannerInset::Fit() {
    UiRect* rect = Object().GetComponent<UiRect>();
    const Canvas* canvas = EnclosingCanvas(Object());
    if (!rect || !canvas) return;
    float scale = canvas->ScaleFor(GetEngine().ScreenSize());
    float units = scale > 0 ? BannerSpace::BottomPixels() / scale - clearance : 0;
    if (units < 0) units = 0;
    // 40 units give -40 and +20: in a vertically stretched rect with a centred pivot, the top edge
    // stays put.
    rect->sizeDelta.y = -units;
    rect->anchoredPosition.y = units * 0.5f;
}

}  // namespace lr
