#pragma once
// Lines up the shown children of a UI element in a centred row.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

/// Every frame, places the active children of its object (those with a UiRect) side by side,
/// left to right in hierarchy order, `spacing` canvas units apart and centred as a whole on the
/// object's pivot. Hidden children leave no gap, so a button that comes and goes (share,
/// the two faces of a switch) keeps the row tidy. In a wide window it can part in the middle
/// (`wideCentreGap`).
class RowLayout final : public BehaviourOf<RowLayout> {
  public:
    RowLayout() = default;
    explicit RowLayout(float spacingUnits) : spacing(spacingUnits) {}

    float spacing = 16;
    /// While the window is wider than tall, the row parts in the middle by this many units (the
    /// first half of the shown children, rounded up, on the left), leaving the centre of the
    /// screen clear; 0 keeps the row whole.
    float wideCentreGap = 0;
    /// With one set, the row parts only while this object is shown (the home screen's play
    /// button: the car stands behind the row there, not behind the game-over panel).
    Handle<SceneObject> partWhileShown;

    /// Places the children now (also run every frame).
    void Arrange();

  protected:
    void Start() override { Arrange(); }
    void Update() override { Arrange(); }
};

}  // namespace lr
