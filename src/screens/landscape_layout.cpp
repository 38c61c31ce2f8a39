#include "screens/landscape_layout.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lr {

void LandscapeLayout::Add(UiRect& rect, Vec2 landscapePosition, float landscapeScale) {
    orientation_ = 0;  // what is listed now is placed at the next Apply
    placements.push_back({&rect, rect.anchoredPosition, rect.Object().LocalScale(),
                          landscapePosition, landscapeScale, rect.sizeDelta, std::nullopt});
}

void LandscapeLayout::AddSized(UiRect& rect, Vec2 landscapePosition, Vec2 landscapeSize) {
    Add(rect, landscapePosition);
    placements.back().landscapeSize = landscapeSize;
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

void LandscapeLayout::Apply() {
    Vec2 screen = GetEngine().ScreenSize();
    int orientation = screen.x > screen.y ? 2 : 1;
    if (orientation == orientation_) return;
    orientation_ = orientation;
    for (const Placement& p : placements) {
        UiRect* rect = p.rect.Get();
        if (!rect) continue;
        bool wide = orientation == 2;
        rect->anchoredPosition = wide ? p.landscapePosition : p.portraitPosition;
        float s = p.landscapeScale;
        rect->Object().SetLocalScale(wide ? Vec3(s, s, s) : p.portraitScale);
        if (p.landscapeSize) rect->sizeDelta = wide ? *p.landscapeSize : p.portraitSize;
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
