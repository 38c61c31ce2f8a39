#pragma once
// For the UI benchmarks: what of a screen's UI is drawn, listed and switched off by name, so the
// cost of each part can be measured by leaving it out.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_registry.h"

namespace lr::bench {

/// The comma-separated entries of `list` (empty entries dropped).
inline std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        if (!item.empty()) out.emplace_back(item);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return out;
}

/// What kind of graphic a UI element draws: "text", "shape" (an image without a picture),
/// "picture" (an image or picture view with one), or "" for none.
inline const char* GraphicKind(const SceneObject& o) {
    if (o.GetComponent<UiText>()) return "text";
    if (o.GetComponent<UiPicture>()) return "picture";
    if (const UiImage* image = o.GetComponent<UiImage>())
        return image->sprite ? "picture" : "shape";
    return "";
}

/// Calls `visit(object, depth)` for every element under the scene's canvases that is active in
/// the hierarchy, in draw order.
template <class Visit>
void ForEachShownElement(Scene& scene, Visit&& visit) {
    auto walk = [&](auto& self, SceneObject& o, int depth) -> void {
        if (!o.ActiveInHierarchy()) return;
        visit(o, depth);
        for (SceneObject* child : o.Children()) self(self, *child, depth + 1);
    };
    for (Canvas* canvas : scene.Extension<UiRegistry>().canvases) walk(walk, canvas->Object(), 0);
}

/// Prints the shown UI tree: names, graphic kinds and sizes in canvas units.
inline void PrintShownTree(Scene& scene) {
    ForEachShownElement(scene, [](SceneObject& o, int depth) {
        const UiRect* rect = o.GetComponent<UiRect>();
        std::printf("    %*s%s %s", depth * 2, "", o.Name().c_str(), GraphicKind(o));
        if (rect) std::printf(" %.0fx%.0f", rect->sizeDelta.x, rect->sizeDelta.y);
        std::printf("\n");
    });
}

/// Leaves out of the drawing every shown element named in `names`, and every graphic of a kind
/// named ":text", ":shape" or ":picture". Returns what was switched off, to put back with
/// Restore.
struct HiddenParts {
    std::vector<SceneObject*> objects;
    std::vector<Component*> graphics;

    void Restore() {
        for (SceneObject* o : objects) o->SetActive(true);
        for (Component* c : graphics) c->SetEnabled(true);
        objects.clear();
        graphics.clear();
    }
};

inline HiddenParts HideParts(Scene& scene, const std::vector<std::string>& names) {
    HiddenParts hidden;
    std::vector<SceneObject*> found;
    ForEachShownElement(scene, [&](SceneObject& o, int) {
        for (const std::string& name : names) {
            if (name == o.Name()) found.push_back(&o);
            if (name.size() > 1 && name[0] == ':' && name.substr(1) == GraphicKind(o))
                for (size_t i = 0; i < o.ComponentCount(); ++i)
                    if (Component& c = o.ComponentAt(i);
                        dynamic_cast<UiGraphic*>(&c) && c.Enabled())
                        hidden.graphics.push_back(&c);
        }
    });
    for (SceneObject* o : found) {
        if (!o->ActiveSelf()) continue;
        o->SetActive(false);
        hidden.objects.push_back(o);
    }
    for (Component* c : hidden.graphics) c->SetEnabled(false);
    return hidden;
}

}  // namespace lr::bench
