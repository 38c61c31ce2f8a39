#pragma once
// The root of a UI screen: maps a reference layout onto the window at any size.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace lr {

class SceneObject;

/// How canvas units relate to window pixels.
enum class CanvasScaleMode : uint8_t {
    /// One canvas unit is `scaleFactor` pixels whatever the window size.
    ConstantPixelSize,
    /// Canvas units scale with the window so that `referenceResolution` keeps its shape: the
    /// factor follows the width (match 0), the height (match 1) or a blend between them
    /// (geometric mean at 0.5).
    ScaleWithScreenSize,
};

/// A UI screen. Put it on an object; the object's active descendants are drawn in hierarchy
/// order (depth first, parents under children, later siblings on top) over the 3D frame, and
/// their buttons and fields take presses topmost first. The canvas covers the whole window;
/// its own UiRect, if any, only contributes its group alpha. Canvases are drawn in ascending
/// `sortOrder`; equal orders keep the order the canvases first went live. A Canvas nested
/// inside another canvas's hierarchy is drawn as a root of its own, not as part of the outer.
class Canvas final : public ComponentOf<Canvas> {
  public:
    Canvas() = default;
    /// A copy draws in the order of its own first going live.
    Canvas(const Canvas& other)
        : ComponentOf<Canvas>(other),
          scaleMode(other.scaleMode),
          referenceResolution(other.referenceResolution),
          matchWidthOrHeight(other.matchWidthOrHeight),
          scaleFactor(other.scaleFactor),
          sortOrder(other.sortOrder),
          blocksInputBelow(other.blocksInputBelow) {}

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Size in canvas units the layout was designed for (ScaleWithScreenSize).
    Vec2 referenceResolution{720, 1280};
    /// 0 = match the width, 1 = match the height, in between = blend (ScaleWithScreenSize).
    float matchWidthOrHeight = 0.5f;
    /// Pixels per canvas unit (ConstantPixelSize).
    float scaleFactor = 1;
    /// Draw and input order between canvases: higher is on top.
    int sortOrder = 0;
    /// A modal canvas: presses anywhere on screen never reach canvases below it.
    bool blocksInputBelow = false;

    /// Pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFor(Vec2 screenSize) const;
    /// The canvas size in canvas units on that screen.
    Vec2 SizeFor(Vec2 screenSize) const;
    /// The root layout on that screen: the whole screen, y up, in canvas units.
    UiLayout RootLayout(Vec2 screenSize) const;

    /// Order among canvases with the same sortOrder (increasing as canvases first go live).
    uint64_t Serial() const { return serial_; }

  protected:
    void LiveChanged(bool live) override;

  private:
    uint64_t serial_ = 0;
};

/// True when canvas `a` is drawn before (under) canvas `b`.
bool DrawsBefore(const Canvas& a, const Canvas& b);

/// The enabled canvas `object` is drawn on (its own or the nearest ancestor's), or nullptr.
const Canvas* EnclosingCanvas(const SceneObject& object);

}  // namespace lr
