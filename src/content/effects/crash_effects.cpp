#include "content/effects/crash_effects.h"

#include <vector>

#include "content/effects/particle_presets.h"

namespace lr {

namespace {

ParticleSettings ImpactFlash() {
    ParticleSettings s = OneShotBurst(2, 2);
    s.startLifetime = 0.18f;
    s.startSpeedMin = s.startSpeedMax = 0;
    s.startSizeMin = 3.2f;
    s.startSizeMax = 4.0f;
    s.endSizeScale = 1.6f;
    s.startColor = {1.0f, 0.95f, 0.75f, 1.0f};
    s.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    s.shapeRadius = 0.1f;
    s.sprite = ParticleSprite::SoftDot;
    s.blend = BlendMode::Additive;
    // The flash starts where the two cars meet: drawn that much nearer, neither body hides it.
    s.towardCamera = 2.5f;
    return s;
}

ParticleSettings Debris() {
    ParticleSettings s = OneShotBurst(22, 22);
    s.startLifetime = 1.0f;
    s.startSpeedMin = 5.0f;
    s.startSpeedMax = 10.0f;
    s.startSizeMin = 0.18f;
    s.startSizeMax = 0.4f;
    s.endSizeScale = 0.8f;
    s.startColor = {0.22f, 0.22f, 0.26f, 1.0f};
    s.endColor = {0.15f, 0.15f, 0.18f, 0.0f};
    s.gravity = 14.0f;
    s.drag = 0.4f;
    s.shape = EmitShape::Cone;
    s.coneAngle = 55;
    s.shapeRadius = 0.6f;
    s.sprite = ParticleSprite::Spark;
    s.rotationSpeed = 360;
    return s;
}

ParticleSettings SmokePuff() {
    ParticleSettings s = OneShotBurst(10, 10);
    s.startLifetime = 1.3f;
    s.startSpeedMin = 1.0f;
    s.startSpeedMax = 2.6f;
    s.startSizeMin = 1.1f;
    s.startSizeMax = 1.8f;
    s.endSizeScale = 2.6f;
    s.startColor = {0.32f, 0.3f, 0.3f, 0.8f};
    s.endColor = {0.5f, 0.5f, 0.52f, 0.0f};
    s.gravity = -1.2f;
    s.drag = 1.2f;
    s.shapeRadius = 0.8f;
    s.sprite = ParticleSprite::Smoke;
    s.rotationSpeed = 40;
    return s;
}

}  // namespace

ParticleEffect& AddImpactBurst(SceneObject& object) {
    auto& flash = object.AddComponent<ParticleEffect>(ImpactFlash());
    AddChildEffect(object, "Debris", Debris());
    AddChildEffect(object, "SmokePuff", SmokePuff());
    return flash;
}

void EnlargeFire(SceneObject& object) {
    std::vector<ParticleEffect*> effects;
    object.GetComponentsInChildren(effects, true);
    for (ParticleEffect* fx : effects) {
        ParticleSettings& s = fx->settings;
        const bool flame = s.sprite == ParticleSprite::Flame;
        // Fewer, larger sprites than a plain fire: every blended sprite costs its area again
        // where it overlaps the others, and past a few dozen a fire reads no denser.
        const float size = flame ? 2.1f : 1.8f, rate = flame ? 0.85f : 0.75f;
        s.startSizeMin *= size;
        s.startSizeMax *= size;
        s.rateOverTime *= rate;
        s.maxParticles = static_cast<int>(static_cast<float>(s.maxParticles) * rate) + 1;
        s.shapeRadius *= 1.4f;
        s.startSpeedMax *= 1.3f;
        if (flame) {
            // Brighter than 1: fewer flames overlap, and each adds more light to the core.
            s.startColor = {1.2f, 0.8f, 0.3f, 1.0f};
        } else {
            // Thick black smoke, shorter-lived: the plain smoke's grey hardly shows over the
            // road, and its widest, faintest puffs cost the most.
            s.startColor = {0.08f, 0.07f, 0.07f, 0.75f};
            s.endColor = {0.3f, 0.3f, 0.32f, 0.0f};
            s.endSizeScale = 2.6f;
            s.startLifetimeMultiplier *= 0.85f;
        }
    }
}

}  // namespace lr
