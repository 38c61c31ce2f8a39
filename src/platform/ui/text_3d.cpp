#include "platform/ui/text_3d.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_registry.h"

namespace lr {

bool Text3D::Project(const Camera& camera, Vec2 screen, Vec2& point, float& pixelsPerUnit) const {
    Vec3 world = Object().Position() + offset;
    Vec3 viewport = camera.WorldToViewportPoint(world);
    if (viewport.z <= std::max(camera.nearClip, 1e-3f)) return false;
    point = {viewport.x * screen.x, (1.0f - viewport.y) * screen.y};
    float halfFov = Clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad;
    pixelsPerUnit = screen.y / (2.0f * viewport.z * std::tan(halfFov));
    return std::isfinite(point.x) && std::isfinite(point.y) && pixelsPerUnit > 0;
}

void Text3D::Paint(const Camera& camera, Vec2 screen, UiMesh& mesh, TextPainter& painter) const {
    if (text.empty() || color.a <= 0) return;
    Vec2 at;
    float ppu;
    if (!Project(camera, screen, at, ppu)) return;
    // Far labels too small to read are skipped rather than drawn as specks.
    if (fontSize * ppu < 3.0f) return;
    // Local units are world units on a plane facing the viewer, y up, centred on the anchor.
    Affine2 toScreen{ppu, 0, 0, -ppu, at.x, at.y};
    TextStyle style = *this;
    style.wrap = false;
    style.bestFit = false;
    PreparedText prepared;
    if (!painter.Prepare(text, style, toScreen, Rect{{0, 0}, {0, 0}}, prepared)) return;
    painter.Emit(mesh, prepared, style, 1.0f);
}

void Text3D::LiveChanged(bool live) {
    UiRegistry::Track(GetScene().Extension<UiRegistry>().labels, this, live);
}

}  // namespace lr
