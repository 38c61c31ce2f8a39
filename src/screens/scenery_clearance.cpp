/*
 * Keeps the enabled elements in a list belonging to their scene and derives from it which are on
 * screen. The first call with a new frame number rebuilds the result, and later calls with that
 * number get the same one, so an element enabled in between appears from the next frame number on.
 */
#include "screens/scenery_clearance.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lr {
namespace {

/// The live elements and the frame worked out last.
struct SceneryClearances final : SceneExtension {
    explicit SceneryClearances(Scene&) {}
    std::vector<SceneryClearance*> live;
    int64_t frameCount = -1;
    SceneryClearance::Frame frame;
};

}  // namespace

void SceneryClearance::OnEnable() {
    GetScene().Extension<SceneryClearances>().live.push_back(this);
}

void SceneryClearance::OnDisable() {
    auto& live = GetScene().Extension<SceneryClearances>().live;
    std::erase(live, this);
}

const SceneryClearance::Frame& SceneryClearance::ShownIn(Scene& scene, int64_t frameCount) {
    SceneryClearances& list = scene.Extension<SceneryClearances>();
    if (list.frameCount == frameCount) return list.frame;
    list.frameCount = frameCount;
    Frame& frame = list.frame;
    frame.menuShown = false;
    frame.elements.clear();
    // Menu elements first: in play only the HUD's are live, and nothing needs laying out.
    for (bool menusOnly : {false, true}) {
        // With no menu element found in the first pass, the second is skipped and the list stays
        // empty.
        if (menusOnly && !frame.menuShown) break;
        for (SceneryClearance* element : list.live) {
            if (element->withMenusOnly != menusOnly) continue;
            const UiRect* rect = element->Object().GetComponent<UiRect>();
            std::optional<UiLayout> layout = rect ? rect->CurrentLayout() : std::nullopt;
            // Elements without a rect or a current layout, or fully transparent, do not count.
            if (!layout || layout->alpha <= 0) continue;
            frame.elements.push_back({layout->ScreenBounds(), layout->alpha});
            if (!menusOnly) frame.menuShown = true;
        }
    }
    return frame;
}

}  // namespace lr
