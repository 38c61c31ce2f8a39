#pragma once
// Value tweening: small timed effects applied to scene objects.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

class SceneObject;

/// Shakes `object`'s position by up to `x` and `y` units for `time` seconds of game time, then
/// puts it back. The shake is an offset on top of whatever else moves the object meanwhile, so
/// a following camera keeps following; a new shake on a shaking object restarts it.
void ShakePosition(SceneObject& object, float x, float y, float time);

/// The behaviour ShakePosition adds (once) to an object; reused by later shakes.
class PositionShake final : public BehaviourOf<PositionShake> {
  public:
    void Begin(Vec2 amount, float time);
    bool IsShaking() const { return left_ > 0; }
    /// The offset applied this frame.
    Vec3 CurrentOffset() const { return offset_; }

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void ApplyOffset(Vec3 offset);
    Vec2 amount_;
    float total_ = 0;
    float left_ = 0;
    Vec3 offset_;
};

}  // namespace lr
