#pragma once
// Buttons: press and release on the same button to click.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/button_handler.h"
#include "platform/ui/image.h"

namespace lr {

class Scene;
class UiRect;

/// A clickable UI element; it needs a UiRect on its object (the area that takes presses). A
/// press on it is taken from the steering code (Input::ConsumePointer) whether or not the
/// button is interactable. A click happens when the pointer is released over the same button
/// it was pressed on (and the button is still the topmost element there, live and
/// interactable); it calls `onClick`, then raises `clicked`. Clicks run in the input phase.
/// The target image is tinted by the button's state every frame: normal, pressed (held with
/// the pointer over it) or disabled (not interactable).
class UiButton final : public ComponentOf<UiButton> {
  public:
    UiButton() = default;
    explicit UiButton(ButtonHandler handler) : onClick(std::move(handler)) {}
    /// Copies the settings and `onClick`; the copy's `clicked` event starts without subscribers.
    UiButton(const UiButton& other);

    /// When false the button shows its disabled look and does not click.
    bool interactable = true;
    /// The image tinted by the button's state; none = the UiImage on the button's own object.
    /// A clone of a button tints the clone of that image when the image was cloned with it.
    Handle<UiImage> targetImage;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Called on every click (may be empty).
    ButtonHandler onClick;
    /// Raised on every click, after `onClick`.
    Event<> clicked;

    /// Clicks now, as a release over the button would: nothing when not interactable or not live.
    void Click();
    /// True while the pointer that pressed this button is held over it.
    bool IsPressed() const { return held_ && pointerInside_; }
    /// The image tinted by the button, or nullptr.
    UiImage* TargetImage() const;
    /// The tint for the current state.
    Color CurrentTint() const;
    /// Centre of the button in screen pixels (origin top-left); (0, 0) when not on a canvas.
    Vec2 ScreenCenter() const;
    /// The button's screen box in pixels; empty when not on a canvas.
    Rect ScreenRect() const;

  protected:
    void LiveChanged(bool live) override;

  private:
    friend class UiSystem;
    bool held_ = false;
    bool pointerInside_ = false;
};

/// The live button whose object is named `name` and is drawn on an enabled canvas; when several
/// match, the one drawn on top. nullptr when there is none.
UiButton* FindActiveButton(Scene& scene, std::string_view name);

/// The rectangle of the live button or input field named `name` drawn on an enabled canvas
/// (when several match, the one drawn on top), or nullptr: what a scripted tap presses.
UiRect* FindActiveTappable(Scene& scene, std::string_view name);

/// True when `a` is drawn above `b` (later canvas, or later in the same canvas's hierarchy).
bool DrawnAbove(const SceneObject& a, const SceneObject& b);

}  // namespace lr
