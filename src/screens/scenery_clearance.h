#pragma once
// The menu elements that the road's tall scenery is kept from standing behind.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_extension.h"
#include "platform/ui/affine2.h"

namespace lr {

class Scene;

/// On a UI element that stands in front of the road on a menu (a button, a pill, the crash
/// card, a title): while it is live and shown, a lamp that would stand behind it fades out (see
/// LampFader), so no pole seems to grow out of a button. Elements that also show in play (the
/// HUD's pills) set `withMenusOnly`: they keep the scenery clear only while a menu element is
/// shown too, so lamps pass behind the HUD as usual while driving.
class SceneryClearance final : public ComponentOf<SceneryClearance> {
  public:
    SceneryClearance() = default;
    explicit SceneryClearance(bool menusOnly) : withMenusOnly(menusOnly) {}
    bool withMenusOnly = false;

    /// One shown element: its axis-aligned screen box (pixels, origin top-left) and its opacity
    /// (the product of its group alphas, > 0).
    struct Shown {
        Rect box;
        float alpha = 0;
    };
    /// What the menus show this frame. Transient: valid until the next call with a later frame.
    struct Frame {
        /// True when a menu element (one without `withMenusOnly`) is shown.
        bool menuShown = false;
        /// The shown elements to keep clear: none unless a menu element is shown.
        std::vector<Shown> elements;
    };
    /// The shown elements of `scene`, worked out once per frame `frameCount` and kept for the
    /// other callers of that frame.
    static const Frame& ShownIn(Scene& scene, int64_t frameCount);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// True when the boxes share some area.
inline bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace lr
