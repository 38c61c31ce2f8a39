#pragma once
// The live UI parts of a scene, kept by the parts themselves as they go live and stop.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_extension.h"

namespace lr {

class Scene;
class SceneObject;
class Canvas;
class UiButton;
class UiInputField;
class Text3D;
class UiScrollView;
class UiVerticalLayout;

/// Per-scene lists of live canvases, buttons, input fields, world labels, list layouts and
/// scroll views, plus the one focused input field. Entries are added in OnEnable and removed in
/// OnDisable by the components, so every pointer here is live. Order is not meaningful.
class UiRegistry final : public SceneExtension {
  public:
    explicit UiRegistry(Scene&) {}

    std::vector<Canvas*> canvases;
    std::vector<UiButton*> buttons;
    std::vector<UiInputField*> fields;
    std::vector<Text3D*> labels;
    std::vector<UiVerticalLayout*> layouts;
    std::vector<UiScrollView*> scrollViews;
    /// The input field that receives typed text, or none.
    Handle<UiInputField> focused;
    /// Hidden panels to make ready before they show, oldest first (see PrepareToShow).
    std::vector<Handle<SceneObject>> toPrepare;

    /// A number that increases with every call (draw order of canvases with equal sort order).
    uint64_t NextSerial() { return ++serial_; }

    template <class T>
    static void Track(std::vector<T*>& list, T* item, bool live) {
        auto it = std::find(list.begin(), list.end(), item);
        if (live && it == list.end()) list.push_back(item);
        if (!live && it != list.end()) list.erase(it);
    }

  private:
    uint64_t serial_ = 0;
};

/// Asks the UI system to make the hidden panel `root` ready to show: over the next drawn frames,
/// a little each frame, the glyphs of its texts are rasterised into the glyph atlas and its
/// pictures uploaded, laid out as `root` would be if it were shown now with the children it has
/// shown now. The frame that shows it then draws from what is ready instead of doing that work.
/// Texts written later are prepared when they show, as usual.
void PrepareToShow(SceneObject& root);

}  // namespace lr
