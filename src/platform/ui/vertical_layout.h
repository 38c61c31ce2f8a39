#pragma once
// Stacks a container's active children top to bottom (list rows).

#include "platform/core/component.h"
#include "platform/ui/image.h"

namespace lr {

/// Places the active children of its object (each with a UiRect) one under the other from the
/// top, in child order, each as tall as its sizeDelta.y times its scale. Inactive children take
/// no room. Applied by UiSystem before every hit test and every drawn frame (and by Apply()),
/// so rows added or shown during a frame are in place by the time they are drawn.
class UiVerticalLayout final : public ComponentOf<UiVerticalLayout> {
  public:
    /// Space kept free inside the container's edges, in canvas units.
    UiEdges padding;
    /// Space between rows, in canvas units.
    float spacing = 0;
    /// Rows span the container's width inside the padding (else their x placement is kept).
    bool stretchWidth = true;
    /// The container's own height follows its content (when its anchors are vertically
    /// collapsed): what a scroll view needs to know how far it may scroll.
    bool fitHeight = true;

    /// Positions the rows now and returns the content height (padding included).
    float Apply();

  protected:
    void LiveChanged(bool live) override;
};

}  // namespace lr
