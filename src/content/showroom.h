#pragma once
// The showroom the two shop scenes stand in: a dark studio backdrop, a round floor lit by a pool
// of light in the middle, a turntable under the car on show, and the camera looking at it.

#include "platform/core/math.h"

namespace lr {

class Scene;
class SceneObject;

/// Where things stand in the showroom (world units; the camera looks along +Z at the car).
namespace showroom {
/// Top of the turntable, where the car on show stands.
inline constexpr float kStageHeight = 0.06f;
/// Centre of the car on show.
inline constexpr Vec3 kStageCentre{0, kStageHeight, 0};
/// The resting yaw of a car on show: nose towards the camera, turned a little to show its side.
inline constexpr float kShowYaw = 145.0f;
}  // namespace showroom

/// How the camera frames the stage: `lookAt` is the point at the centre of the picture, so a
/// point below the car pushes the car up the screen (room for panels underneath).
struct ShowroomFraming {
    Vec3 cameraPosition{0, 3.2f, -12.5f};
    Vec3 lookAt{0, -0.4f, 0};
    float fieldOfView = 40.0f;
};

/// The camera's Euler angles (degrees) for `framing`.
Vec3 ShowroomCameraAngles(const ShowroomFraming& framing);

/// Builds the backdrop, floor, turntable and the "MainCamera" into `scene`; returns the camera
/// object.
SceneObject& BuildShowroom(Scene& scene, const ShowroomFraming& framing);

}  // namespace lr
