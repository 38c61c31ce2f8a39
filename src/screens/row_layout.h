#pragma once
// Lines up the shown children of a UI element in a centred row.

#include "platform/core/behaviour.h"

namespace lr {

/// Every frame, places the active children of its object (those with a UiRect) side by side,
/// left to right in hierarchy order, `spacing` canvas units apart and centred as a whole on the
/// object's pivot. Hidden children leave no gap, so a button that comes and goes (share,
/// the two faces of a switch) keeps the row tidy.
class RowLayout final : public BehaviourOf<RowLayout> {
  public:
    RowLayout() = default;
    explicit RowLayout(float spacingUnits) : spacing(spacingUnits) {}

    float spacing = 16;

    /// Places the children now (also run every frame).
    void Arrange();

  protected:
    void Start() override { Arrange(); }
    void Update() override { Arrange(); }
};

}  // namespace lr
