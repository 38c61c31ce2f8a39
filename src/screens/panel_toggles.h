#pragma once
// Showing, hiding and writing the scene references of the screens; every helper skips a
// reference that reads none, so a layout without some element still runs.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_registry.h"
#include "screens/landscape_layout.h"

namespace lr {

inline void Show(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

/// Shows or hides the object that carries `component`.
template <class T>
void ShowObjectOf(const Handle<T>& component, bool active) {
    if (T* c = component.Get()) c->Object().SetActive(active);
}

inline bool IsShown(const Handle<SceneObject>& object) {
    SceneObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

template <class T>
bool IsShown(const Handle<T>& component) {
    T* c = component.Get();
    return c && c->Object().ActiveInHierarchy();
}

/// Writes `text` into `label` (left alone when it already reads that).
inline void SetText(const Handle<UiText>& label, std::string text) {
    if (UiText* t = label.Get(); t && t->text != text) t->text = std::move(text);
}

/// Gets the hidden `panel` ready to show a moment from now: placed for the window's orientation,
/// with the glyphs of its texts and its pictures made ready by the UI over the next frames (see
/// lr::PrepareToShow), so the frame it shows in does not do that work. Set its texts and shown
/// children first.
inline void GetReadyToShow(const Handle<SceneObject>& panel) {
    SceneObject* o = panel.Get();
    if (!o) return;
    std::vector<LandscapeLayout*> layouts;
    o->GetComponentsInChildren(layouts, true);
    for (LandscapeLayout* layout : layouts) layout->Apply();
    PrepareToShow(*o);
}

inline void Play(const Handle<UiAnimator>& animator, const std::string& state) {
    if (UiAnimator* a = animator.Get()) a->Play(state);
}

}  // namespace lr
