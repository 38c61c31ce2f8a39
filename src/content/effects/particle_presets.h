#pragma once
// The game's effect presets: fire with smoke, a coin burst, healing stars and
// a healing aura, and skid trails.
//
// One-shot presets keep startLifetime at 1 and put the particles' life in seconds into
// startLifetimeMultiplier, so code that waits `settings.startLifetimeMultiplier` seconds before
// returning an effect to its pool waits exactly the particles' lifetime. Child effects of a
// one-shot never outlive their parent's lifetime.

#include "platform/core/scene_object.h"
#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"

namespace lr {

/// The start of every one-shot burst: world space, `count` particles emitted at once when
/// played and none over time, room for `maxParticles`.
ParticleSettings OneShotBurst(int count, int maxParticles);
/// Adds a child object `name` to `parent` at `localPosition`, carrying an effect with
/// `settings`; returns the effect. Works on templates: the child becomes part of the template.
ParticleEffect& AddChildEffect(SceneObject& parent, const char* name,
                               const ParticleSettings& settings, Vec3 localPosition = {});

/// Looping additive flames rising from a burning car; world space, so they stream behind it.
ParticleSettings FireParticles();
/// Looping dark smoke that rises, grows and thins out above a fire (alpha blended).
ParticleSettings SmokeParticles();
/// A short burst of golden sparks thrown out and falling (additive, one-shot, 0.6 s).
ParticleSettings CoinSparkParticles();
/// One bright flash at the centre of a coin burst (child of the sparks).
ParticleSettings CoinFlashParticles();
/// A few twinkling stars popping out of a coin burst (child of the sparks).
ParticleSettings CoinStarParticles();
/// Twinkling stars rising around a car (loops while active; local space, rides with the car).
ParticleSettings HealingStarParticles();
/// Soft rings spreading flat on the ground around a car (loops while active; local space).
ParticleSettings HealingAuraParticles();
/// Soft motes rising from the aura ring (child of the aura).
ParticleSettings HealingGlowParticles();

/// Adds a fire effect to `object` with a "Smoke" child object carrying the smoke; plays when
/// the object becomes active. Returns the fire (playing it plays the smoke too). Works on
/// templates: the child becomes part of the template.
ParticleEffect& AddFireWithSmoke(SceneObject& object);
/// Adds the coin sparks to `object` with "Flash" and "Stars" children; played by Play().
ParticleEffect& AddCoinBurst(SceneObject& object);
/// Adds the healing stars; they play whenever the object becomes active.
ParticleEffect& AddHealingStars(SceneObject& object);
/// Adds the healing aura with a "Glow" child; plays whenever the object becomes active.
ParticleEffect& AddHealingAura(SceneObject& object);
/// Adds a dark skid trail that, once detached from the car it rode on, waits 2 s, fades out
/// over 1.5 s and destroys its object.
Trail& AddSkidTrail(SceneObject& object);

}  // namespace lr
