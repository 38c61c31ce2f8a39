#pragma once
// The follow camera: keeps its distance to the player's car along the road.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// The behaviour on the main camera (scene data: placed behind and above the player's car).
/// While Playing it follows the car along Z only, smoothly (critically damped spring), keeping
/// the Z distance measured at the first frame; X and Y stay as placed.
class CameraController final : public BehaviourOf<CameraController> {
  public:
    float smoothTime = 0.15f;  ///< seconds of the smoothing (scene data may set another)
    Vec3 velocity;             ///< the spring's velocity, carried from frame to frame
    float originalZDistance = 0;

    CameraController() = default;
    CameraController(const CameraController& other)
        : ComponentOf(other), smoothTime(other.smoothTime) {}

    /// One step of a critically damped spring from `current` towards `target` with smoothing
    /// time `smoothTime` (seconds, > 0) over `deltaTime` seconds, no speed limit; `velocity` is
    /// the carried state. Never overshoots the target.
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime,
                           float deltaTime);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace lr
