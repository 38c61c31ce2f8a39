#pragma once
// Frames the showroom's car on any portrait phone, from a short one to a tall one.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// On the showroom camera. In a portrait window it keeps the car on show the same share of the
/// window's width (the vertical field of view widens as the window gets taller than the
/// reference shape) and pitches the camera so that the stage centre stands `stageFromTop`
/// canvas units under the top of the window, the canvas being the reference resolution matched
/// to the window's width. What stands above the car (its name) then keeps its distance from the
/// screens' title however tall the phone. In a landscape window the camera has the pose and
/// field of view it had when this behaviour started.
class PortraitStageFraming final : public BehaviourOf<PortraitStageFraming> {
  public:
    /// World point the camera keeps in place on the screen: the centre of the car on show.
    Vec3 stageCentre;
    /// Canvas units from the top of the window down to where the stage centre stands.
    float stageFromTop = 600;
    /// The canvas the screens are laid out on (width-matched on narrow windows).
    Vec2 referenceResolution{720, 1280};

  protected:
    void Start() override;
    void Update() override { Fit(); }

  private:
    void Fit();
    Vec3 builtAngles_;
    float builtFieldOfView_ = 0;
    Vec2 fittedFor_;
};

}  // namespace lr
