/*
 * Fills in particle settings for the burning, coin and healing effects and hangs them on scene
 * objects, together with the tyre trail. The settings functions return plain values and touch no
 * scene. The Add functions put the main effect on the object itself and any companions on child
 * objects, then return the main one, which is the one callers play. One-shot presets start from
 * OneShotBurst and override its fields, while looping ones set their own emission and start with
 * their object.
 */
#include "content/effects/particle_presets.h"

#include "platform/core/scene.h"

namespace lr {

// Sets how and when particles are emitted; size, speed, colour and lifetime are left for the
// caller to fill in. maxParticles should be at least count, or the burst has no room for all its
// particles.
ParticleSettings OneShotBurst(int count, int maxParticles) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.1f;
    s.rateOverTime = 0;
    s.burstCount = count;
    s.maxParticles = maxParticles;
    s.space = SimulationSpace::World;
    return s;
}

// The child is created in the parent's own scene, and localPosition is relative to the parent, so
// the emitter moves and turns with it.
ParticleEffect& AddChildEffect(SceneObject& parent, const char* name,
                               const ParticleSettings& settings, Vec3 localPosition) {
    SceneObject& child = parent.GetScene().CreateObject(name, &parent);
    child.SetLocalPosition(localPosition);
    return child.AddComponent<ParticleEffect>(settings);
}

ParticleSettings FireParticles() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.startLifetime = 1.0f;
    // Life is 1.0 * 0.65 = 0.65 s. At 60 flames a second about 39 are alive at once, so the limit
    // of 80 leaves room to spare. Raising the rate or the life means checking that limit again.
    s.startLifetimeMultiplier = 0.65f;
    s.startSpeedMin = 1.2f;
    s.startSpeedMax = 2.6f;
    s.startSizeMin = 0.9f;
    s.startSizeMax = 1.45f;
    s.endSizeScale = 0.3f;
    s.startColor = {1.0f, 0.62f, 0.22f, 1.0f};
    s.endColor = {0.85f, 0.12f, 0.02f, 0.0f};
    s.fadeIn = 0.08f;
    // Negative gravity pulls upward, so the flames speed up as they rise; the coin sparks use a
    // positive value to fall.
    s.gravity = -1.5f;
    s.drag = 0.6f;
    s.rateOverTime = 60;
    s.maxParticles = 80;
    s.shape = EmitShape::Cone;
    s.shapeRadius = 0.7f;
    s.coneAngle = 12;
    s.space = SimulationSpace::World;
    s.upright = true;
    // EnlargeFire tells the flames from the smoke by this sprite. With another one here, the fire
    // would get the smoke's dark colours and scaling.
    s.sprite = ParticleSprite::Flame;
    s.blend = BlendMode::Additive;
    s.randomStartRotation = false;
    s.playOnEnable = true;
    return s;
}

ParticleSettings SmokeParticles() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.startLifetime = 1.0f;
    // With 12 puffs a second living 2.2 s, about 26 overlap, under the limit of 40.
    s.startLifetimeMultiplier = 2.2f;
    s.startSpeedMin = 1.4f;
    s.startSpeedMax = 2.4f;
    s.startSizeMin = 0.8f;
    s.startSizeMax = 1.2f;
    // A puff born at 1.2 ends at 1.2 * 3.4 = 4.08 across. The end colour's zero alpha lets it thin
    // out instead of vanishing at full size.
    s.endSizeScale = 3.4f;
    s.startColor = {0.24f, 0.23f, 0.23f, 0.55f};
    s.endColor = {0.55f, 0.55f, 0.58f, 0.0f};
    s.fadeIn = 0.25f;
    s.gravity = -0.6f;
    s.drag = 0.35f;
    s.rateOverTime = 12;
    s.maxParticles = 40;
    s.shape = EmitShape::Cone;
    s.shapeRadius = 0.4f;
    s.coneAngle = 14;
    s.space = SimulationSpace::World;
    s.upright = true;
    s.sprite = ParticleSprite::Smoke;
    // Additive blending can only brighten what lies behind, so dark smoke needs alpha blending to
    // show.
    s.blend = BlendMode::Alpha;
    s.rotationSpeed = 25;
    s.playOnEnable = true;
    return s;
}

ParticleSettings CoinSparkParticles() {
    ParticleSettings s = OneShotBurst(32, 40);
    s.startLifetime = 1.0f;
    // The longest life of the three coin effects. Code that recycles the burst waits for this
    // value, so the flash (0.25 s) and the stars (0.55 s) must stay within it.
    s.startLifetimeMultiplier = 0.6f;
    s.startSpeedMin = 3.0f;
    s.startSpeedMax = 6.5f;
    s.startSizeMin = 0.16f;
    s.startSizeMax = 0.26f;
    s.endSizeScale = 0.5f;
    s.startColor = {1.0f, 0.9f, 0.45f, 1.0f};
    s.endColor = {1.0f, 0.55f, 0.1f, 0.0f};
    s.gravity = 9.0f;
    s.drag = 2.5f;
    s.shape = EmitShape::Sphere;
    s.shapeRadius = 0.15f;
    s.sprite = ParticleSprite::Spark;
    s.blend = BlendMode::Additive;
    s.speedStretch = 0.05f;
    return s;
}

ParticleSettings CoinFlashParticles() {
    ParticleSettings s = OneShotBurst(1, 1);
    s.startLifetime = 1.0f;
    s.startLifetimeMultiplier = 0.25f;
    // No speed and a point shape keep the flash in place; it only grows and fades.
    s.startSpeedMin = s.startSpeedMax = 0;
    s.startSizeMin = 1.4f;
    s.startSizeMax = 1.6f;
    s.endSizeScale = 2.2f;
    s.startColor = {1.0f, 0.92f, 0.6f, 0.9f};
    s.endColor = {1.0f, 0.7f, 0.2f, 0.0f};
    s.shape = EmitShape::Point;
    s.sprite = ParticleSprite::SoftDot;
    s.blend = BlendMode::Additive;
    return s;
}

ParticleSettings CoinStarParticles() {
    ParticleSettings s = OneShotBurst(7, 8);
    s.startLifetime = 1.0f;
    s.startLifetimeMultiplier = 0.55f;
    s.startSpeedMin = 1.5f;
    s.startSpeedMax = 3.0f;
    s.startSizeMin = 0.45f;
    s.startSizeMax = 0.75f;
    s.endSizeScale = 0.3f;
    s.startColor = {1.0f, 0.97f, 0.75f, 1.0f};
    s.endColor = {1.0f, 0.8f, 0.3f, 0.0f};
    s.gravity = 2.0f;
    s.drag = 1.0f;
    s.shape = EmitShape::Sphere;
    s.shapeRadius = 0.2f;
    s.sprite = ParticleSprite::Star;
    s.blend = BlendMode::Additive;
    s.rotationSpeed = 180;
    s.twinkleRate = 6;
    return s;
}

ParticleSettings HealingStarParticles() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.startLifetime = 1.0f;
    s.startLifetimeMultiplier = 0.9f;
    s.startSpeedMin = 0.9f;
    s.startSpeedMax = 1.8f;
    s.startSizeMin = 0.7f;
    s.startSizeMax = 1.1f;
    s.endSizeScale = 0.5f;
    s.startColor = {1.0f, 0.95f, 0.55f, 1.0f};
    s.endColor = {0.55f, 1.0f, 0.45f, 0.0f};
    s.fadeIn = 0.15f;
    s.drag = 0.5f;
    s.rateOverTime = 28;
    // The burst puts stars around the car at once, before the steady rate has built up. The rate
    // alone keeps 28 * 0.9, or about 25, alive.
    s.burstCount = 6;
    s.maxParticles = 50;
    s.shape = EmitShape::Box;
    s.shapeBox = {2.6f, 0.6f, 4.6f};
    // Local space carries stars already emitted along with the car; in world space they would be
    // left behind as it drives.
    s.space = SimulationSpace::Local;
    s.sprite = ParticleSprite::Star;
    s.blend = BlendMode::Additive;
    s.rotationSpeed = 90;
    s.twinkleRate = 4;
    s.playOnEnable = true;
    return s;
}

ParticleSettings HealingAuraParticles() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 0.4f;
    s.startLifetime = 1.0f;
    s.startLifetimeMultiplier = 0.8f;
    s.startSpeedMin = s.startSpeedMax = 0;
    s.startSizeMin = s.startSizeMax = 3.0f;
    s.endSizeScale = 2.0f;
    s.startColor = {0.5f, 1.0f, 0.65f, 0.9f};
    s.endColor = {0.35f, 0.85f, 1.0f, 0.0f};
    s.fadeIn = 0.1f;
    // With no steady rate, rings come from the burst alone, repeated by the loop. One ring per 0.4
    // s cycle, each living 0.8 s, gives about two at a time, within the limit of 4.
    s.rateOverTime = 0;
    s.burstCount = 1;
    s.maxParticles = 4;
    s.shape = EmitShape::Point;
    s.space = SimulationSpace::Local;
    s.sprite = ParticleSprite::Ring;
    s.blend = BlendMode::Additive;
    s.facing = ParticleFacing::Horizontal;
    s.playOnEnable = true;
    return s;
}

ParticleSettings HealingGlowParticles() {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.startLifetime = 1.0f;
    s.startLifetimeMultiplier = 0.9f;
    s.startSpeedMin = 1.2f;
    s.startSpeedMax = 2.2f;
    s.startSizeMin = 0.35f;
    s.startSizeMax = 0.6f;
    s.endSizeScale = 0.4f;
    s.startColor = {0.55f, 1.0f, 0.7f, 0.8f};
    s.endColor = {0.4f, 0.9f, 1.0f, 0.0f};
    s.fadeIn = 0.2f;
    s.rateOverTime = 30;
    s.maxParticles = 40;
    s.shape = EmitShape::Cone;
    s.shapeRadius = 2.2f;
    // A zero angle sends the motes straight up from a disc of radius 2.2 instead of fanning
    // outward.
    s.coneAngle = 0;
    s.space = SimulationSpace::Local;
    s.sprite = ParticleSprite::SoftDot;
    s.blend = BlendMode::Additive;
    s.playOnEnable = true;
    return s;
}

ParticleEffect& AddFireWithSmoke(SceneObject& object) {
    auto& fire = object.AddComponent<ParticleEffect>(FireParticles());
    // From the fire's own origin: an offset would turn with a car rolled onto its side or roof
    // and start the smoke beside or under it. The puffs fade in as they leave the flames.
    AddChildEffect(object, "Smoke", SmokeParticles());
    return fire;
}

// Play the returned sparks, not the children: playing the parent effect starts the flash and the
// stars too.
ParticleEffect& AddCoinBurst(SceneObject& object) {
    auto& sparks = object.AddComponent<ParticleEffect>(CoinSparkParticles());
    AddChildEffect(object, "Flash", CoinFlashParticles());
    AddChildEffect(object, "Stars", CoinStarParticles());
    return sparks;
}

ParticleEffect& AddHealingStars(SceneObject& object) {
    return object.AddComponent<ParticleEffect>(HealingStarParticles());
}

ParticleEffect& AddHealingAura(SceneObject& object) {
    auto& aura = object.AddComponent<ParticleEffect>(HealingAuraParticles());
    AddChildEffect(object, "Glow", HealingGlowParticles());
    return aura;
}

Trail& AddSkidTrail(SceneObject& object) {
    auto& trail = object.AddComponent<Trail>();
    trail.width = 0.34f;
    trail.color = {0.05f, 0.05f, 0.06f, 0.75f};
    // Points at least 0.4 apart, up to 200 of them, cover roughly 80 units of road at the closest
    // spacing. A smaller distance smooths curves but uses up the points sooner.
    trail.minVertexDistance = 0.4f;
    trail.maxPoints = 200;
    trail.autoFadeDelay = 2.0f;
    trail.autoFadeSeconds = 1.5f;
    // The object goes away with its trail, so whoever detached it must not keep using it after the
    // fade.
    trail.destroyWhenFaded = true;
    return trail;
}

}  // namespace lr
