#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_registry.h"

namespace lr {

float Canvas::ScaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blending in log space makes 0.5 the geometric mean, so a window twice as wide and half
    // as tall as the reference keeps the same scale.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::SizeFor(Vec2 screen) const {
    float s = ScaleFor(screen);
    return {screen.x / s, screen.y / s};
}

UiLayout Canvas::RootLayout(Vec2 screen) const {
    float s = ScaleFor(screen);
    UiLayout root;
    // Canvas units run y up from the bottom-left; screen pixels run y down from the top-left.
    root.toScreen = {s, 0, 0, -s, 0, screen.y};
    root.local = {{0, 0}, {screen.x / s, screen.y / s}};
    if (const auto* rect = Object().GetComponent<UiRect>()) root.alpha = Clamp01(rect->alpha);
    return root;
}

bool DrawsBefore(const Canvas& a, const Canvas& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.Serial() < b.Serial();
}

const Canvas* EnclosingCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->Enabled() ? c : nullptr;
    return nullptr;
}

void Canvas::LiveChanged(bool live) {
    auto& registry = GetScene().Extension<UiRegistry>();
    if (live && serial_ == 0) serial_ = registry.NextSerial();
    UiRegistry::Track(registry.canvases, this, live);
}

}  // namespace lr
