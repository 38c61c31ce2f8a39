/*
 * Handles a button's click, tint and place on screen, and finds the topmost button or field by
 * name. LiveChanged keeps the scene's UiRegistry in step with the live buttons, and the two Find
 * functions search that registry instead of walking the scene. Where several objects share a name,
 * DrawnAbove ranks them by canvas first and by place in the hierarchy second.
 */
#include "platform/ui/button.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registry.h"

namespace lr {

// held_ and pointerInside_ stay at false, so a copy made while the original is held starts out
// unpressed.
UiButton::UiButton(const UiButton& other)
    : ComponentOf<UiButton>(other),
      interactable(other.interactable),
      targetImage(other.targetImage),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      onClick(other.onClick) {}

void UiButton::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // The handler runs from its own copy of its calls, so it may replace onClick or destroy
    // this object (destroyed objects' memory lives until the frame's end).
    onClick();
    // The check above is not repeated: a handler that turns interactable off still has this event
    // raised for the current click.
    clicked.Raise();
}

UiImage* UiButton::TargetImage() const {
    if (UiImage* image = targetImage.Get()) return image;
    return Object().GetComponent<UiImage>();
}

Color UiButton::CurrentTint() const {
    if (!interactable) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

Vec2 UiButton::ScreenCenter() const {
    const UiRect* rect = Object().GetComponent<UiRect>();
    return rect ? rect->ScreenCenter() : Vec2{};
}

Rect UiButton::ScreenRect() const {
    const UiRect* rect = Object().GetComponent<UiRect>();
    return rect ? rect->ScreenRect() : Rect{};
}

void UiButton::LiveChanged(bool live) {
    // Dropping the press keeps a button that goes away while held from coming back pressed.
    if (!live) held_ = pointerInside_ = false;
    UiRegistry::Track(GetScene().Extension<UiRegistry>().buttons, this, live);
}

namespace {

// Child indices from the canvas root down to `o`.
void PathFromRoot(const SceneObject& o, std::vector<size_t>& path) {
    path.clear();
    for (const SceneObject* at = &o; at->Parent() && !at->GetComponent<Canvas>();
         at = at->Parent()) {
        const auto& siblings = at->Parent()->Children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == at) path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
}

}  // namespace

bool DrawnAbove(const SceneObject& a, const SceneObject& b) {
    const Canvas* ca = EnclosingCanvas(a);
    const Canvas* cb = EnclosingCanvas(b);
    // An object without a canvas ranks below one that has it; of two without, neither is above.
    if (!ca || !cb) return ca != nullptr;
    if (ca != cb) return DrawsBefore(*cb, *ca);
    std::vector<size_t> pa, pb;
    // With b at {0} and its child a at {0, 2}, b's path is a prefix and so the smaller: a is
    // above. Equal paths give false.
    PathFromRoot(a, pa);
    PathFromRoot(b, pb);
    // Depth first order: a parent draws before its children, earlier siblings before later.
    return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}

UiButton* FindActiveButton(Scene& scene, std::string_view name) {
    UiButton* best = nullptr;
    for (UiButton* b : scene.Extension<UiRegistry>().buttons) {
        if (b->Object().Name() != name || !EnclosingCanvas(b->Object()) ||
            !b->Object().GetComponent<UiRect>())
            continue;
        if (!best || DrawnAbove(b->Object(), best->Object())) best = b;
    }
    return best;
}

UiRect* FindActiveTappable(Scene& scene, std::string_view name) {
    // Buttons and fields compete for one best, so a field drawn over a button of the same name
    // wins.
    const SceneObject* best = nullptr;
    auto consider = [&](const SceneObject& object) {
        if (object.Name() != name || !EnclosingCanvas(object) || !object.GetComponent<UiRect>())
            return;
        if (!best || DrawnAbove(object, *best)) best = &object;
    };
    UiRegistry& registry = scene.Extension<UiRegistry>();
    for (UiButton* b : registry.buttons) consider(b->Object());
    for (UiInputField* f : registry.fields) consider(f->Object());
    return best ? best->GetComponent<UiRect>() : nullptr;
}

}  // namespace lr
