#pragma once
// Roadside lamps step out of the way of the menus.

#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"
#include "platform/ui/affine2.h"

namespace lr {

class Camera;
class Renderer;
struct Bounds;

/// On a roadside lamp (scene data: the lamp templates). The lamps stand wherever the run ended
/// or wherever the home screen's camera looks, so on a menu a pole could seem to grow out of a
/// button. While a menu shows, a lamp whose drawn parts would stand behind one of its elements
/// (see SceneryClearance) fades out as the element fades in, and stays away for as long as a
/// menu shows or the run is stopped (between the revive offer and the game-over panel it does
/// not come and go). Once the run goes on with no menu shown it fades back in over
/// `returnSeconds` of real time. A lamp taken from its pool starts whole (or already gone when
/// it is laid behind a shown menu). In play, with no menu, this does nothing.
class LampFader final : public BehaviourOf<LampFader> {
  public:
    /// Seconds a hidden lamp takes to come back once the run goes on.
    float returnSeconds = 0.25f;

    /// The opacity the lamp is drawn with: 1 whole, 0 not drawn at all.
    float Opacity() const { return opacity_; }
    /// The screen box (pixels, origin top-left) around the world box `bounds` as `camera` sees
    /// it: the whole screen when the box reaches behind the camera's near plane, none when it
    /// lies wholly behind it.
    static std::optional<Rect> ScreenBox(const Camera& camera, const Bounds& bounds);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Fade(Time().realDeltaTime); }

  private:
    struct Part {
        Handle<Renderer> renderer;
        MaterialRef shared;  ///< the material it is drawn with while whole
    };
    /// One frame's step: follows the menus' elements down, or comes back by `deltaTime`.
    void Fade(float deltaTime);
    /// The highest opacity among the shown menu elements the lamp stands behind (0: none).
    float Cover() const;
    void Apply(float opacity);
    std::vector<Part> parts_;
    float opacity_ = 1;
    float applied_ = 1;
};

}  // namespace lr
