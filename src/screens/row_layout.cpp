/*
 * Rebuilds the row from scratch on every pass: one walk over the children sums and counts the
 * widths, a second measures the left half, and a third places them. The walks skip the same
 * children, so their counts and indices agree.
 */
#include "screens/row_layout.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lr {

void RowLayout::Arrange() {
    SceneObject& self = Object();
    float total = 0;
    int shown = 0;
    for (SceneObject* child : self.Children()) {
        UiRect* rect = child->GetComponent<UiRect>();
        if (!rect || !child->ActiveSelf()) continue;
        total += rect->sizeDelta.x;
        ++shown;
    }
    if (shown == 0) return;
    Vec2 screen = GetEngine().ScreenSize();
    const bool parted = wideCentreGap > 0 && shown > 1 && screen.x > screen.y &&
                        (!partWhileShown || partWhileShown->ActiveInHierarchy());
    // With 5 shown children, 3 stand on the left and 2 on the right.
    const int left = (shown + 1) / 2;
    float leftWidth = 0;
    int index = 0;
    for (SceneObject* child : self.Children()) {
        UiRect* rect = child->GetComponent<UiRect>();
        if (!rect || !child->ActiveSelf()) continue;
        if (index++ < left) leftWidth += rect->sizeDelta.x;
    }
    // Parted, the left half ends half the gap left of the centre; whole, the row is centred.
    float x = parted ? -wideCentreGap * 0.5f - leftWidth - spacing * static_cast<float>(left - 1)
                     : -(total + spacing * static_cast<float>(shown - 1)) * 0.5f;
    index = 0;
    for (SceneObject* child : self.Children()) {
        UiRect* rect = child->GetComponent<UiRect>();
        if (!rect || !child->ActiveSelf()) continue;
        // Children sit on the row's centre line, whatever anchors they were made with.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        // x is the child's left edge, so a child 100 wide with pivot 0.5 and x = -50 is anchored
        // at 0. Its own height is kept.
        rect->anchoredPosition = {x + rect->sizeDelta.x * rect->pivot.x, rect->anchoredPosition.y};
        // The gap replaces the spacing after the last left child; index advances only while
        // parted.
        x += rect->sizeDelta.x + (parted && ++index == left ? wideCentreGap : spacing);
    }
}

}  // namespace lr
