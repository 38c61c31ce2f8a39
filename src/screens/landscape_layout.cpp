/*
 * Records placements for UI elements and scene objects, and writes the set that fits the window's
 * shape. Each listing method stores what the element has at that moment as its portrait or
 * reference placement, so elements should be listed while they stand in it. Listing also resets
 * `orientation_`, which makes the next Apply run in full; otherwise Apply returns early until the
 * orientation or the extra height changes. Tall placements are written first, so that landscape
 * placements can override them.
 */
#include "screens/landscape_layout.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace lr {

void LandscapeLayout::Add(UiRect& rect, Vec2 landscapePosition, float landscapeScale) {
    orientation_ = 0;  // what is listed now is placed at the next Apply
    // The values follow the field order of Placement, so reordering that struct means changing
    // this list too.
    placements.push_back({&rect, rect.anchoredPosition, rect.Object().LocalScale(),
                          landscapePosition, landscapeScale, rect.sizeDelta, std::nullopt, 0,
                          std::nullopt});
}

void LandscapeLayout::AddSized(UiRect& rect, Vec2 landscapePosition, Vec2 landscapeSize) {
    Add(rect, landscapePosition);
    // Relies on Add having just appended the entry for `rect`.
    placements.back().landscapeSize = landscapeSize;
}

void LandscapeLayout::AddTurned(UiRect& rect, Vec2 landscapePosition, float landscapeScale,
                                float landscapeDegrees) {
    Add(rect, landscapePosition, landscapeScale);
    placements.back().portraitAngle = rect.Object().LocalEulerAngles().z;
    placements.back().landscapeAngle = landscapeDegrees;
}

void LandscapeLayout::AddTall(UiRect& rect, Vec2 shiftPerUnit, float growPerUnit) {
    orientation_ = 0;
    tall.push_back(
        {&rect, rect.anchoredPosition, rect.Object().LocalScale(), shiftPerUnit, growPerUnit});
}

float LandscapeLayout::ExtraHeight(const UiRect& rect, Vec2 screen) {
    if (screen.x <= 0 || screen.y <= screen.x) return 0;
    // Walks up from the element itself; the first canvas met decides the result.
    for (const SceneObject* o = &rect.Object(); o; o = o->Parent()) {
        const Canvas* canvas = o->GetComponent<Canvas>();
        if (!canvas) continue;
        // A canvas fitted to the window's width on a window narrower than its reference shape
        // (as ScreenFitter fits it) is that much taller in its own units.
        Vec2 reference = canvas->referenceResolution;
        if (canvas->scaleMode != CanvasScaleMode::ScaleWithScreenSize || reference.x <= 0) return 0;
        // For a 1080 x 1920 reference on a 1440 x 3200 window, the canvas is 1080 * 3200 / 1440 =
        // 2400 units tall, which leaves 480 extra. A window squatter than the reference gives 0.
        return std::max(0.0f, reference.x * screen.y / screen.x - reference.y);
    }
    return 0;
}

void LandscapeLayout::AddWideOnly(SceneObject& object) {
    orientation_ = 0;
    wideOnly.emplace_back(&object);
}

void LandscapeLayout::Add(SceneObject& object, Vec3 landscapePosition, Vec3 landscapeAngles) {
    orientation_ = 0;
    poses.push_back(
        {&object, object.Position(), object.EulerAngles(), landscapePosition, landscapeAngles});
}

bool LandscapeLayout::IsTall(const UiRect& rect) const {
    for (const TallPlacement& t : tall)
        if (t.rect.Get() == &rect) return true;
    return false;
}

void LandscapeLayout::Apply() {
    Vec2 screen = GetEngine().ScreenSize();
    // A square window counts as portrait.
    int orientation = screen.x > screen.y ? 2 : 1;
    const UiRect* own = Object().GetComponent<UiRect>();
    float extra = orientation == 1 && own ? ExtraHeight(*own, screen) : 0;
    if (orientation == orientation_ && extra == extraHeight_) return;
    orientation_ = orientation;
    extraHeight_ = extra;
    bool wide = orientation == 2;
    for (const TallPlacement& t : tall) {
        UiRect* rect = t.rect.Get();
        if (!rect) continue;
        // Computed from the stored placement, not the present one, so repeated resizes do not add
        // up. With 480 extra units, a shift of 0.5 per unit moves the element by 240, and a growth
        // of 0.0005 scales it by 1.24.
        rect->anchoredPosition = t.position + t.shiftPerUnit * extra;
        rect->Object().SetLocalScale(t.scale * (1 + t.growPerUnit * extra));
    }
    for (const Placement& p : placements) {
        UiRect* rect = p.rect.Get();
        if (!rect) continue;
        // A tall element at the reference shape keeps its tall placement in portrait.
        if (!wide && extra > 0 && IsTall(*rect)) continue;
        rect->anchoredPosition = wide ? p.landscapePosition : p.portraitPosition;
        float s = p.landscapeScale;
        rect->Object().SetLocalScale(wide ? Vec3(s, s, s) : p.portraitScale);
        if (p.landscapeSize) rect->sizeDelta = wide ? *p.landscapeSize : p.portraitSize;
        // Elements listed without an angle keep their rotation; for the others local x and y are
        // set to 0.
        if (p.landscapeAngle)
            rect->Object().SetLocalEulerAngles({0, 0, wide ? *p.landscapeAngle : p.portraitAngle});
    }
    for (const Handle<SceneObject>& handle : wideOnly)
        if (SceneObject* object = handle.Get()) object->SetActive(orientation == 2);
    for (const Pose& p : poses) {
        SceneObject* object = p.object.Get();
        if (!object) continue;
        bool wide = orientation == 2;
        object->SetPosition(wide ? p.landscapePosition : p.portraitPosition);
        object->SetEulerAngles(wide ? p.landscapeAngles : p.portraitAngles);
    }
}

}  // namespace lr
