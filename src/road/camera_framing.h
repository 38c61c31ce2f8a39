#pragma once
// Framing of the follow camera for the screen's shape.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// Behaviour beside the follow camera (scene data: on the main camera's object). Every frame
/// it sets the camera's lens offset so that, at the depth of the player's car, the road from
/// wall to wall and the car's rear are on screen, whatever the screen's aspect: on narrow
/// screens the lens moves back along its view axis, on wide ones it stays at the object.
/// The object's own position is left to the follow.
class CameraFraming final : public BehaviourOf<CameraFraming> {
  public:
    /// Half the width to keep in view at the car's depth, from the road's centre line.
    float frameHalfWidth = 9.0f;
    /// How far behind the car's position its rear is (kept above the bottom edge).
    float carRearDistance = 2.5f;
    /// Share of the half screen kept free beyond the walls and below the car.
    float screenMargin = 0.04f;
    /// The car's position from the camera's object, measured at the first frame.
    Vec3 carOffset;

    /// How far back along its view axis the eye must sit so that the frame fits a screen of
    /// `aspect` (width / height) with a vertical field of view of `fieldOfView` degrees,
    /// given the car's offset from the camera in the camera's own axes.
    static float DollyFor(Vec3 localCarOffset, float frameHalfWidth, float carRearDistance,
                          float screenMargin, float fieldOfView, float aspect);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace lr
