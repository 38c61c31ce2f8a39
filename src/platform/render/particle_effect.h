#pragma once
// CPU particle effects drawn as camera-facing billboards.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/render/dynamic_drawable.h"

namespace lr {

enum class SimulationSpace : uint8_t { Local, World };
/// Where particles start and which way they fly (in the object's frame): Point: at the origin,
/// any direction. Sphere: inside `shapeRadius`, outwards. Box: inside `shapeBox` (full size),
/// up (+Y). Cone: on a disc of `shapeRadius` across +Y, within `coneAngle` of +Y.
enum class EmitShape : uint8_t { Point, Sphere, Box, Cone };
/// The shape a particle shows (particle_shapes.h draws them).
enum class ParticleSprite : uint8_t { SoftDot, Star, Spark, Smoke, Flame, Ring };
/// How a particle quad is turned: facing the camera, or lying flat (world horizontal).
enum class ParticleFacing : uint8_t { Camera, Horizontal };

/// Settings of one effect (copied with the component when cloned).
struct ParticleSettings {
    float duration = 1.0f;  ///< seconds of one emission cycle
    bool looping = false;
    float startLifetime = 1.0f;  ///< seconds a particle lives (times the multiplier)
    float startLifetimeMultiplier = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 2.0f;
    float startSizeMin = 0.3f, startSizeMax = 0.5f;
    float endSizeScale = 1.0f;  ///< size at the end of life relative to the start size
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);  ///< colour over lifetime: start → end
    float gravity = 0.0f;                          ///< units/s² downwards (negative rises)
    float drag = 0.0f;                             ///< fraction of velocity lost per second
    float rateOverTime = 10.0f;                    ///< particles per second while emitting
    int burstCount = 0;                            ///< particles emitted at once when played
    int maxParticles = 100;
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.2f;
    Vec3 shapeBox{1, 1, 1};
    float coneAngle = 25.0f;  ///< degrees, cone around the object's +Y
    SimulationSpace space = SimulationSpace::World;
    ParticleSprite sprite = ParticleSprite::SoftDot;
    BlendMode blend = BlendMode::Alpha;
    bool playOnEnable = false;
    float rotationSpeed = 0.0f;       ///< degrees per second, random sign
    bool randomStartRotation = true;  ///< start at a random angle (else upright)
    float fadeIn = 0.0f;              ///< fraction of the lifetime over which alpha ramps up from 0
    float twinkleRate = 0.0f;         ///< flickers of brightness and size per second (0 = steady)
    /// Seconds of motion a camera-facing quad is stretched along its velocity (sparks); 0 = round.
    float speedStretch = 0.0f;
    /// Units each sprite is drawn nearer the camera along its line of sight, scaled down to
    /// keep its place and size on screen: a flash at a car's centre shows over the car's body
    /// instead of inside it. Capped at half the distance to the camera.
    float towardCamera = 0.0f;
    /// World-space effects: the emission shape stands on the world's up, whatever way the object
    /// is turned (flames and smoke rise from a car lying on its side or roof); only the object's
    /// position moves it.
    bool upright = false;
    ParticleFacing facing = ParticleFacing::Camera;
};

/// A particle effect. Particles are simulated on the CPU in the render phase (Simulate) and
/// drawn as sprites (particle_shapes.h). While live (object active, component enabled)
/// the effect is in the scene's LiveList<DynamicDrawable>; becoming not live stops it and clears
/// its particles. Play() also plays the effects on the object's descendants (child effects);
/// Stop() stops emitting and lets live particles finish.
class ParticleEffect final : public ComponentOf<ParticleEffect>, public DynamicDrawable {
  public:
    ParticleEffect() = default;
    explicit ParticleEffect(ParticleSettings s) : settings(s) {}
    ParticleEffect(const ParticleEffect& o) : ComponentOf(o), settings(o.settings) {}

    ParticleSettings settings;

    /// Starts emitting from the beginning of the cycle (children too when `withChildren`); the
    /// burst comes out at the next Simulate. Effects that are not live are left alone (activate
    /// the object first). Playing again restarts the cycle.
    void Play(bool withChildren = true);
    /// Stops emitting; with `clear` removes live particles at once.
    void Stop(bool withChildren = true, bool clear = false);
    bool IsPlaying() const { return playing_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    /// Seconds a particle lives: startLifetime × startLifetimeMultiplier.
    float Lifetime() const { return settings.startLifetime * settings.startLifetimeMultiplier; }

    /// Advances `dt` game seconds: emission, ageing, gravity, drag, death. No allocation once
    /// maxParticles are reserved (done when the effect becomes live or plays).
    void Simulate(float dt) override;
    /// Appends each particle's sprite in world space (a soft dot or a spark: two triangles).
    void BuildGeometry(const CameraView& view, DynamicBatch& out) override;
    BlendMode BatchBlend() const override { return settings.blend; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Particle {
        Vec3 position, velocity;  // world or object-local, as settings.space says
        float age, lifetime, size, rotation, spin, phase;
    };
    void PlaySelf();
    void StopSelf(bool clear);
    /// Emits `count` particles; `spread` places them evenly over the step just simulated
    /// (between the last and the current origin, aged accordingly), else at its end, aged `dt`.
    void Emit(int count, float dt, bool spread);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    Vec3 lastOrigin_;
    Random random_;
};

}  // namespace lr
