#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace lr {

/// A perspective camera looking along its object's +Z. The main camera is the first live
/// camera whose object is tagged "MainCamera" (else the first live camera).
class Camera final : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400.0f;
    /// Where the eye sits from the object's position, along the object's own axes (world
    /// units): a framing dolly that leaves the object's own position to whoever moves it.
    Vec3 lensOffset;

    /// World position of the eye: the object's position plus the rotated lens offset.
    Vec3 EyePosition() const;
    /// The scene's main camera, or nullptr.
    static Camera* Main(class Scene& scene);
    /// World point to viewport: x, y in [0, 1] from the bottom-left of the screen, z the
    /// distance in front of the camera (negative behind it).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// Screen pixels (origin top-left, as Input reports) to viewport coordinates.
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    /// World point to screen pixels (origin top-left).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    float Aspect() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lr
