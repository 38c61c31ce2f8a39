/*
 * Lays rows out with a running offset from the container's top edge, writing each child's anchors
 * and position, then returns the total height and may store it as the container's own.
 */
#include "platform/ui/vertical_layout.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registry.h"

namespace lr {

float UiVerticalLayout::Apply() {
    float y = padding.top;
    bool any = false;
    for (SceneObject* child : Object().Children()) {
        UiRect* rect = child->GetComponent<UiRect>();
        if (!rect || !child->ActiveSelf()) continue;
        if (any) y += spacing;
        any = true;
        float height = rect->sizeDelta.y * std::fabs(child->LocalScale().y);
        rect->anchorMin.y = rect->anchorMax.y = 1;
        // Positions refer to the pivot and y points up: offset 10, height 40 and pivot 0.5 give
        // -30.
        rect->anchoredPosition.y = -(y + (1 - rect->pivot.y) * height);
        if (stretchWidth) {
            rect->anchorMin.x = 0;
            rect->anchorMax.x = 1;
            // With anchors at both edges, sizeDelta.x is relative to the container's width, so the
            // padding is subtracted; the position below shifts the row to start at padding.left.
            rect->sizeDelta.x = -(padding.left + padding.right);
            rect->anchoredPosition.x =
                padding.left - rect->pivot.x * (padding.left + padding.right);
        }
        y += height;
    }
    float contentHeight = y + padding.bottom;
    if (fitHeight)
        if (UiRect* own = Object().GetComponent<UiRect>();
            own && own->anchorMin.y == own->anchorMax.y)
            own->sizeDelta.y = contentHeight;
    return contentHeight;
}

void UiVerticalLayout::LiveChanged(bool live) {
    UiRegistry::Track(GetScene().Extension<UiRegistry>().layouts, this, live);
}

}  // namespace lr
