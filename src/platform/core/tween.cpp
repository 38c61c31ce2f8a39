#include "platform/core/tween.h"

#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace lr {

void ShakePosition(SceneObject& object, float x, float y, float time) {
    auto* shake = object.GetComponent<PositionShake>();
    if (!shake) shake = &object.AddComponent<PositionShake>();
    shake->Begin({x, y}, time);
}

void PositionShake::Begin(Vec2 amount, float time) {
    amount_ = amount;
    total_ = time;
    left_ = time;
}

void PositionShake::ApplyOffset(Vec3 offset) {
    Object().SetPosition(Object().Position() - offset_ + offset);
    offset_ = offset;
}

void PositionShake::Update() {
    if (left_ <= 0) return;
    left_ -= Time().deltaTime;
    if (left_ <= 0) {
        left_ = 0;
        ApplyOffset({});
        return;
    }
    // The amplitude decays linearly so the shake settles instead of stopping dead.
    float strength = total_ > 0 ? left_ / total_ : 0;
    // A generator of its own keeps shakes out of the game's shared random sequence.
    static Random r(0x5eed);
    ApplyOffset(
        {r.Range(-amount_.x, amount_.x) * strength, r.Range(-amount_.y, amount_.y) * strength, 0});
}

void PositionShake::OnDisable() {
    if (offset_ != Vec3{}) ApplyOffset({});
    left_ = 0;
}

}  // namespace lr
