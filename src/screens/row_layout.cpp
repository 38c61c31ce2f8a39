#include "screens/row_layout.h"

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
    total += spacing * static_cast<float>(shown - 1);
    float x = -total * 0.5f;
    for (SceneObject* child : self.Children()) {
        UiRect* rect = child->GetComponent<UiRect>();
        if (!rect || !child->ActiveSelf()) continue;
        // Children sit on the row's centre line, whatever anchors they were made with.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = {x + rect->sizeDelta.x * rect->pivot.x, rect->anchoredPosition.y};
        x += rect->sizeDelta.x + spacing;
    }
}

}  // namespace lr
