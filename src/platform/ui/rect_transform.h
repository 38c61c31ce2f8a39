#pragma once
// Anchored rectangles: where a UI element sits inside its parent's rectangle.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/affine2.h"

namespace lr {

class SceneObject;

/// Where one UI element ended up this frame. Local units are canvas units with y up and the
/// origin at the element's pivot; screen units are window pixels with (0, 0) at the top-left.
struct UiLayout {
    /// Local units to screen pixels (includes the canvas scale, the element's and its
    /// ancestors' scale and rotation).
    Affine2 toScreen;
    /// The element's rectangle in local units.
    Rect local;
    /// Product of the group alphas of the element and its ancestors, in [0, 1].
    float alpha = 1;

    /// Screen pixels per local unit (mean over both axes).
    float PixelScale() const { return toScreen.UniformScale(); }
    /// The axis-aligned screen box around the transformed rectangle.
    Rect ScreenBounds() const;
    /// The rectangle's centre in screen pixels.
    Vec2 ScreenCenter() const { return toScreen.Apply(local.Center()); }
    /// True when the screen point lies inside the (possibly rotated) rectangle.
    bool Contains(Vec2 screenPoint) const {
        return local.Contains(toScreen.Inverse().Apply(screenPoint));
    }
};

/// The standard anchored-rectangle placement of a UI element inside its parent's rectangle.
/// Anchors are fractions of the parent rectangle (0, 0 = bottom-left, 1, 1 = top-right). When
/// both anchors meet in a point the element has the size `sizeDelta`; when they span an area,
/// the element stretches with the parent and `sizeDelta` is added to the anchored area's size
/// (negative values inset it). `anchoredPosition` moves the pivot from its anchored reference
/// point, in canvas units with y up. The object's local scale (x, y) and its rotation about the
/// viewing axis (local Euler z, degrees, counter-clockwise) apply around the pivot; its local
/// position is not used for UI placement.
///
/// An object under a canvas without a UiRect takes its parent's rectangle unchanged.
class UiRect final : public ComponentOf<UiRect> {
  public:
    UiRect() = default;
    /// An element anchored at one point of its parent, `size` canvas units large.
    UiRect(Vec2 anchor, Vec2 anchoredPos, Vec2 size)
        : anchorMin(anchor), anchorMax(anchor), anchoredPosition(anchoredPos), sizeDelta(size) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point the element is placed, scaled and rotated by, as a fraction of its own size.
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    /// Group alpha: multiplies the opacity of this element and everything under it. Elements
    /// whose resulting alpha is zero are neither drawn nor hit by presses.
    float alpha = 1;
    /// When set, a press inside this rectangle goes to no element below it (the backdrop of a
    /// modal panel). Such a press is also kept from steering.
    bool blocksInput = false;
    /// When set, everything under this element is cut to its rectangle (its axis-aligned screen
    /// box) when drawn and when pressed: the viewport of a scrolling list.
    bool clipChildren = false;

    /// Stretches the element over the whole parent rectangle, inset by nothing.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    /// This element's layout inside `parent` (its parent's layout), for an object with the
    /// given local scale and rotation (degrees).
    UiLayout LayoutIn(const UiLayout& parent, Vec2 scale, float rotationDegrees) const;

    /// Layout now, at the engine's screen size: walks up to the enclosing canvas. None when the
    /// element is not under an enabled canvas.
    std::optional<UiLayout> CurrentLayout() const;
    /// The axis-aligned box in screen pixels (origin top-left); empty when not on a canvas.
    Rect ScreenRect() const;
    /// The centre in screen pixels; (0, 0) when not on a canvas.
    Vec2 ScreenCenter() const;
    /// True when the screen point (pixels, origin top-left) lies inside the element.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
};

/// The layout of `object` given its parent's layout: through its UiRect when it has one, else
/// the parent's rectangle unchanged.
UiLayout LayoutObject(const SceneObject& object, const UiLayout& parent);

/// The layout of `object` on a screen of `screenSize` pixels, walking up to the nearest enabled
/// Canvas (which covers the whole screen). None when no enabled canvas encloses it.
std::optional<UiLayout> ComputeUiLayout(const SceneObject& object, Vec2 screenSize);

}  // namespace lr
