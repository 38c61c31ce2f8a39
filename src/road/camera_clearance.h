#pragma once
// What the follow camera has passed and would show too close.

#include "platform/core/math.h"

namespace lr {

class Scene;

/// Depth in front of the main camera's eye under which a thrown car would fill the lens: the
/// camera keeps the player's car further ahead than this, so a car that comes nearer has been
/// passed.
inline constexpr float kLensClearance = 12.0f;

/// True when `position` lies less than kLensClearance in front of the eye of the scene's main
/// camera (or behind it); false without a main camera.
bool NearTheLens(Scene& scene, Vec3 position);

/// True when `position` lies more than `margin` units along the road behind the place where the
/// main camera's CameraController keeps the player's car: passed, so never reached again once
/// the camera has stopped. False without a main camera that follows the car.
bool BehindTheFollowedCar(Scene& scene, Vec3 position, float margin);

}  // namespace lr
