/*
 * Chooses which side of the window sets the canvas scale, leaving the canvas untouched while any
 * size is not positive.
 */
#include "screens/screen_fitter.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace lr {

void ScreenFitter::Fit() {
    Canvas* canvas = Object().GetComponent<Canvas>();
    if (!canvas) return;
    Vec2 screen = GetEngine().ScreenSize();
    Vec2 reference = canvas->referenceResolution;
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return;
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Cross-multiplied aspect ratios: 1280x720 against 720x1280 gives 1638400 > 518400, so height
    // is matched.
    bool widerThanReference = screen.x * reference.y > reference.x * screen.y;
    canvas->matchWidthOrHeight = widerThanReference ? 1.0f : 0.0f;
}

}  // namespace lr
