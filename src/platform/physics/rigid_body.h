#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace lr {

/// Makes the object's collision volume a moving body. Kinematic bodies follow their object's
/// transform (set by game code) and push dynamic ones; dynamic bodies are simulated and their
/// pose is written back to the object after every physics step. Switching between kinematic
/// and dynamic at run time keeps the current pose; a body made dynamic starts at rest.
/// The body is the object's first Collider; further volumes on the object ride along as
/// kinematic parts. Velocities read zero while the object has no volume in the world.
class RigidBody final : public ComponentOf<RigidBody> {
  public:
    RigidBody() = default;
    RigidBody(float mass, bool kinematic) : mass_(mass), kinematic_(kinematic) {}

    /// Mass in kg of a dynamic body. A mass of 0 or less is refused with a log line.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Kinematic: moved by game code only. May change at run time, also from a contact handler.
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    /// Whether the world's gravity pulls a dynamic body (default true).
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool g);

    /// Instantaneous change of momentum `impulse` (kg·units/s) applied at world point `point`
    /// (adds spin when off the centre of mass). Ignored while kinematic.
    void AddImpulseAtPosition(Vec3 impulse, Vec3 point);
    /// Instantaneous change of angular momentum about the centre of mass. Ignored while kinematic.
    void AddAngularImpulse(Vec3 impulse);
    /// Linear velocity in units/s (a kinematic body's is that of its last move); angular in
    /// radians/s. Setting either is ignored while kinematic.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
};

}  // namespace lr
