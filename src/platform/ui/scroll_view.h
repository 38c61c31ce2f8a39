#pragma once
// A vertically scrolling viewport: drag the content with a finger, with inertia.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"

namespace lr {

/// Put it on the viewport object (with a UiRect; its descendants are clipped to it) and point
/// `content` at the moving child, anchored at the viewport's top with a vertically collapsed
/// anchor (a UiVerticalLayout with fitHeight keeps its height right). A press inside the view
/// becomes a drag once the pointer has moved `dragThreshold` pixels vertically: the press is
/// then taken from any button under it, so rows can be buttons. After release the content
/// glides on and slows down. The scroll offset is the content's anchoredPosition.y, kept in
/// [0, MaxScroll()].
class UiScrollView final : public BehaviourOf<UiScrollView> {
  public:
    UiScrollView() = default;
    explicit UiScrollView(UiRect* contentRect) : content(contentRect) {}

    /// The moving child. (A clone keeps pointing at the original's: set it after cloning.)
    Handle<UiRect> content;
    /// Fraction of the glide speed left after one second.
    float deceleration = 0.135f;
    /// Vertical pointer travel, in screen pixels, that turns a press into a drag.
    float dragThreshold = 12;

    /// How far the content is scrolled up, in canvas units.
    float ScrollOffset() const;
    /// Scrolls to `offset` (clamped to [0, MaxScroll()]) and stops any glide.
    void SetScrollOffset(float offset);
    /// The furthest the content can scroll: its height beyond the viewport's.
    float MaxScroll() const;
    bool IsDragging() const { return dragging_; }

    /// Input phase, from UiSystem: drag the content by `dyPixels` (screen pixels, down
    /// positive) during a frame of `dt` seconds.
    void DragBy(float dyPixels, float dt);
    void BeginDrag();
    void EndDrag();

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void LiveChanged(bool live) override;

  private:
    float PixelsPerUnit() const;
    bool dragging_ = false;
    float velocity_ = 0;  // canvas units per second, up positive
};

}  // namespace lr
