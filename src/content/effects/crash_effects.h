#pragma once
// The effects of a crash: the burst at a hit and the player's larger fire.

namespace lr {

class ParticleEffect;
class SceneObject;

/// Name of the child that carries a traffic car's impact burst (played by CarController).
inline constexpr const char* kImpactBurstName = "ImpactBurst";

/// Puts on `object` a one-shot burst for a hit: a short bright flash, debris flung up and out
/// that falls back, and a puff of dark smoke. Returns the flash (its Play plays the rest).
ParticleEffect& AddImpactBurst(SceneObject& object);

/// Makes the fire and smoke that AddFireWithSmoke put on `object` the player's burning wreck:
/// larger, brighter flames and a plume of thick black smoke, drawn with fewer sprites than a
/// plain fire.
void EnlargeFire(SceneObject& object);

}  // namespace lr
