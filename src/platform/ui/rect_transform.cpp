/*
 * Places anchored UI rectangles on screen and answers point and bounds questions about them.
 * ComputeUiLayout climbs the parents recursively until it meets a canvas, takes that canvas's root
 * layout, and LayoutObject then applies one step per object on the way back down. Nothing is
 * cached here: each query such as ScreenRect climbs the whole chain again, so code that lays out a
 * tree should hand each parent's layout to LayoutObject instead.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace lr {

Rect UiLayout::ScreenBounds() const {
    // Under rotation any corner can be the outermost one, so all four are transformed before
    // taking the extremes.
    Vec2 corners[4] = {toScreen.Apply(local.min), toScreen.Apply({local.max.x, local.min.y}),
                       toScreen.Apply(local.max), toScreen.Apply({local.min.x, local.max.y})};
    Rect r{corners[0], corners[0]};
    for (Vec2 p : corners) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

UiLayout UiRect::LayoutIn(const UiLayout& parent, Vec2 scale, float rotationDegrees) const {
    Vec2 parentSize = parent.local.Size();
    // The parent's local origin is its pivot, so its min must be added. A parent spanning -400 to
    // 400 with anchorMin.x 0.25 gives -400 + 0.25 * 800 = -200.
    Vec2 areaMin{parent.local.min.x + anchorMin.x * parentSize.x,
                 parent.local.min.y + anchorMin.y * parentSize.y};
    Vec2 areaMax{parent.local.min.x + anchorMax.x * parentSize.x,
                 parent.local.min.y + anchorMax.y * parentSize.y};
    Vec2 area = areaMax - areaMin;
    Vec2 size{std::max(0.0f, area.x + sizeDelta.x), std::max(0.0f, area.y + sizeDelta.y)};
    // Uses the anchored area, not the final size, so a change of sizeDelta grows the element
    // around its pivot.
    Vec2 pivotAt{areaMin.x + area.x * pivot.x + anchoredPosition.x,
                 areaMin.y + area.y * pivot.y + anchoredPosition.y};

    UiLayout out;
    // Puts the pivot at the origin, which makes scale and rotation act around it. Width 100 with
    // pivot.x 0.25 spans -25 to 75.
    out.local = {{-pivot.x * size.x, -pivot.y * size.y},
                 {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
    // The rightmost factor acts first: scale, then turn, then move to the pivot's place in the
    // parent. Another order would also scale or turn the offset.
    Affine2 local = Affine2::Translation(pivotAt);
    if (rotationDegrees != 0) local = local * Affine2::Rotation(rotationDegrees);
    if (scale.x != 1 || scale.y != 1) local = local * Affine2::Scaling(scale);
    out.toScreen = parent.toScreen * local;
    out.alpha = parent.alpha * Clamp01(alpha);
    return out;
}

UiLayout LayoutObject(const SceneObject& object, const UiLayout& parent) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) return parent;
    Vec3 scale = object.LocalScale();
    float rotation = 0;
    // Only a turn about the viewing axis means anything on a flat canvas.
    if (!(object.LocalRotation() == Quat::Identity())) rotation = object.LocalEulerAngles().z;
    return rect->LayoutIn(parent, {scale.x, scale.y}, rotation);
}

std::optional<UiLayout> ComputeUiLayout(const SceneObject& object, Vec2 screenSize) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // A disabled canvas ends the climb, even if another canvas sits higher up.
        if (!canvas->Enabled()) return std::nullopt;
        return canvas->RootLayout(screenSize);
    }
    if (!object.Parent()) return std::nullopt;
    std::optional<UiLayout> parent = ComputeUiLayout(*object.Parent(), screenSize);
    if (!parent) return std::nullopt;
    return LayoutObject(object, *parent);
}

std::optional<UiLayout> UiRect::CurrentLayout() const {
    return ComputeUiLayout(Object(), GetEngine().ScreenSize());
}

Rect UiRect::ScreenRect() const {
    auto layout = CurrentLayout();
    return layout ? layout->ScreenBounds() : Rect{};
}

Vec2 UiRect::ScreenCenter() const {
    auto layout = CurrentLayout();
    return layout ? layout->ScreenCenter() : Vec2{};
}

bool UiRect::ContainsScreenPoint(Vec2 p) const {
    auto layout = CurrentLayout();
    return layout && layout->Contains(p);
}

}  // namespace lr
