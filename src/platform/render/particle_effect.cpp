/*
 * Ages, moves and emits the particles of an effect on the CPU, then turns them into sprite
 * vertices. PlaySelf arms a cycle; Simulate moves the existing particles first, emits new ones
 * next and records the object's position last; BuildGeometry just reads the result. lastOrigin_
 * carries the position from one step to the next, so that Emit can spread world-space particles
 * along the path between them. Stored positions and velocities are in world or object space as
 * settings.space says, and Simulate, Emit and BuildGeometry must agree on it.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/bit_cast.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_shapes.h"

namespace lr {
namespace {

// Visits every ParticleEffect on the descendants of `object` (not on `object` itself), depth
// first. Walks the hierarchy directly so playing a tree never allocates.
template <class F>
void ForEachEffectBelow(SceneObject& object, F&& visit) {
    for (SceneObject* child : object.Children()) {
        for (size_t i = 0; i < child->ComponentCount(); ++i)
            if (auto* effect = dynamic_cast<ParticleEffect*>(&child->ComponentAt(i)))
                visit(*effect);
        ForEachEffectBelow(*child, visit);
    }
}

// Height and angle, each drawn evenly, give directions spread evenly over the sphere, with no
// crowding at the poles. The max keeps rounding from handing sqrt a negative number.
Vec3 RandomDirection(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float angle = random.Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

uint64_t SeedFrom(Vec3 p, uint64_t salt) {
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ salt;
    for (float f : {p.x, p.y, p.z}) {
        h ^= BitCast<uint32_t>(f);
        h *= 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 31;
    }
    return h;
}

}  // namespace

void ParticleEffect::OnEnable() {
    GetScene().Extension<LiveList<DynamicDrawable>>().Add(this);
    particles_.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
    lastOrigin_ = Object().Position();
    // Starts this effect alone; effects on descendants follow their own playOnEnable.
    if (settings.playOnEnable) PlaySelf();
}

void ParticleEffect::OnDisable() {
    GetScene().Extension<LiveList<DynamicDrawable>>().Remove(this);
    StopSelf(true);
}

void ParticleEffect::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachEffectBelow(Object(), [](ParticleEffect& e) { e.PlaySelf(); });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    StopSelf(clear);
    if (withChildren)
        ForEachEffectBelow(Object(), [clear](ParticleEffect& e) { e.StopSelf(clear); });
}

void ParticleEffect::PlaySelf() {
    if (!IsActiveAndEnabled()) return;
    // maxParticles may have grown since the effect was enabled. Reserving again keeps Emit within
    // capacity unless the limit is raised during play.
    particles_.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
    playing_ = true;
    burstPending_ = settings.burstCount > 0;
    cycleTime_ = 0;
    emitDebt_ = 0;
    lastOrigin_ = Object().Position();
    // The position separates effects whose generators are in the same state, and the number drawn
    // from the old generator makes a replay at the same spot come out differently.
    random_.Seed(SeedFrom(lastOrigin_, random_.Next()));
}

void ParticleEffect::StopSelf(bool clear) {
    playing_ = false;
    burstPending_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Simulate(float dt) {
    if (!playing_ && particles_.empty()) {
        lastOrigin_ = Object().Position();
        return;
    }
    // std::clamp below needs an upper bound of at least 0.
    if (dt < 0) dt = 0;

    Vec3 gravity{0, -settings.gravity, 0};
    // Gravity points down in the world, so for local particles it is turned into the object's
    // frame.
    if (settings.space == SimulationSpace::Local) gravity = Object().Rotation().Inverse() * gravity;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
    // it.
    float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    // Stable compaction keeps the draw order (oldest first) without allocating.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        return false;
    });

    // Emission follows the loop above because Emit itself ages its particles for the part of the
    // step they have lived; otherwise they would advance twice.
    if (playing_) {
        if (burstPending_) {
            burstPending_ = false;
            Emit(settings.burstCount, dt, false);
        }
        float duration = settings.duration;
        float emitTime = dt;
        // A one-shot effect emits just for what is left of its cycle: at 0.95 of 1 second, a 0.1 s
        // step counts as 0.05.
        if (!settings.looping) emitTime = std::clamp(duration - cycleTime_, 0.0f, dt);
        emitDebt_ += std::max(0.0f, settings.rateOverTime) * emitTime;
        // Whole particles leave and the fraction waits: 10 per second at 0.016 s adds 0.16 a step,
        // so the seventh step reaches 1.12, emits one and keeps 0.12.
        int count = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(count);
        Emit(count, dt, true);

        cycleTime_ += dt;
        if (duration <= 0) {
            // A zero-length cycle: the burst comes once; a looping effect keeps its rate.
            cycleTime_ = 0;
            if (!settings.looping) playing_ = false;
        } else if (cycleTime_ >= duration) {
            if (settings.looping) {
                // The overshoot carries over, so 1.05 in a 1 second cycle restarts at 0.05. The
                // burst armed here comes out at the next Simulate.
                cycleTime_ = std::fmod(cycleTime_, duration);
                burstPending_ = settings.burstCount > 0;
            } else {
                playing_ = false;
            }
        }
    }
    lastOrigin_ = Object().Position();
}

void ParticleEffect::Emit(int count, float dt, bool spread) {
    const ParticleSettings& s = settings;
    size_t room = particles_.size() < static_cast<size_t>(std::max(0, s.maxParticles))
                      ? static_cast<size_t>(s.maxParticles) - particles_.size()
                      : 0;
    count = std::min(count, static_cast<int>(room));
    float lifetime = Lifetime();
    if (count <= 0 || lifetime <= 0) return;

    const bool world = s.space == SimulationSpace::World;
    const Mat4& toWorld = Object().LocalToWorld();
    Quat rotation = Object().Rotation();
    Vec3 origin = toWorld.GetTranslation();

    for (int i = 0; i < count; ++i) {
        // Fraction of the step at which this particle left: spread evenly so a fast emitter
        // leaves a continuous stream instead of clumps at each frame's position.
        float f = spread ? static_cast<float>(i + 1) / static_cast<float>(count) : 0.0f;
        // With four particles in a 0.1 s step, f runs 0.25, 0.5, 0.75, 1 and the ages are 0.075,
        // 0.05, 0.025, 0, oldest first. A burst has f = 0, so its age is the full step.
        float age = (1.0f - f) * dt;
        if (age >= lifetime) continue;

        Vec3 offset, direction;
        switch (s.shape) {
            case EmitShape::Point:
                direction = RandomDirection(random_);
                break;
            case EmitShape::Sphere: {
                direction = RandomDirection(random_);
                // The cube root fills the volume evenly: half of it lies beyond 0.79 of the
                // radius.
                offset = direction * (s.shapeRadius * std::cbrt(random_.Value()));
                break;
            }
            case EmitShape::Box:
                offset = {random_.Range(-0.5f, 0.5f) * s.shapeBox.x,
                          random_.Range(-0.5f, 0.5f) * s.shapeBox.y,
                          random_.Range(-0.5f, 0.5f) * s.shapeBox.z};
                direction = Vec3::Up();
                break;
            case EmitShape::Cone: {
                float azimuth = random_.Range(0.0f, 2.0f * kPi);
                // The square root fills the disc evenly: a draw of 0.25 gives half the radius,
                // which encloses a quarter of the area.
                float radial = std::sqrt(random_.Value());
                Vec3 out{std::cos(azimuth), 0, std::sin(azimuth)};
                offset = out * (radial * s.shapeRadius);
                // Particles from the rim lean out by the full cone angle, those from the
                // centre go straight up; a point cone spreads at random within the angle.
                float tilt =
                    (s.shapeRadius > 0 ? radial : random_.Value()) * s.coneAngle * kDegToRad;
                direction = Vec3::Up() * std::cos(tilt) + out * std::sin(tilt);
                break;
            }
        }
        float speed = random_.Range(s.startSpeedMin, s.startSpeedMax);

        Particle p;
        if (world) {
            Vec3 from = spread ? Lerp(lastOrigin_, origin, f) : lastOrigin_;
            if (s.upright) {
                p.position = from + offset;
                p.velocity = direction * speed;
            } else {
                p.position = from + toWorld.TransformVector(offset);
                // Only the rotation is applied, so the object's scale leaves the speed alone.
                p.velocity = rotation * direction * speed;
            }
        } else {
            p.position = offset;
            p.velocity = direction * speed;
        }
        p.position += p.velocity * age;
        p.age = age;
        p.lifetime = lifetime;
        p.size = random_.Range(s.startSizeMin, s.startSizeMax);
        p.rotation = s.randomStartRotation ? random_.Range(0.0f, 360.0f) : 0.0f;
        p.spin = s.rotationSpeed * (random_.Value() < 0.5f ? -1.0f : 1.0f);
        // Also serves as the sprite's variation in BuildGeometry, so a smoke puff keeps its
        // outline for life.
        p.phase = random_.Range(0.0f, 2.0f * kPi);
        particles_.push_back(p);
    }
}

void ParticleEffect::BuildGeometry(const CameraView& view, DynamicBatch& out) {
    if (particles_.empty()) return;
    const ParticleSettings& s = settings;
    const bool local = s.space == SimulationSpace::Local;
    const Mat4& toWorld = Object().LocalToWorld();

    Vec3 axisA = view.right, axisB = view.up;
    if (s.facing == ParticleFacing::Horizontal) {
        axisA = Vec3::Right();
        axisB = Vec3::Forward();
    }
    const bool stretch = s.speedStretch > 0 && s.facing == ParticleFacing::Camera;

    for (const Particle& p : particles_) {
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        Color c = Lerp(s.startColor, s.endColor, t);
        float size = p.size * Lerp(1.0f, s.endSizeScale, t);
        if (s.fadeIn > 0 && t < s.fadeIn) c.a *= t / s.fadeIn;
        if (s.twinkleRate > 0) {
            float k = 0.5f + 0.5f * std::sin(p.phase + 2.0f * kPi * s.twinkleRate * p.age);
            c.a *= 0.35f + 0.65f * k;
            size *= 0.7f + 0.3f * k;
        }
        if (c.a <= 0.002f || size <= 0) continue;

        Vec3 center = local ? toWorld.TransformPoint(p.position) : p.position;
        if (s.towardCamera > 0) {
            Vec3 toCamera = view.position - center;
            float distance = toCamera.Length();
            if (distance > 1e-3f) {
                float pull = std::min(s.towardCamera, 0.5f * distance);
                center += toCamera * (pull / distance);
                // Similar triangles: pulled 2 units from 10 away, a sprite shrinks to 0.8 of its
                // size and looks as large as before.
                size *= (distance - pull) / distance;
            }
        }
        float half = size * 0.5f;
        Vec3 a, b;
        bool stretched = false;
        if (stretch) {
            Vec3 v = local ? toWorld.TransformVector(p.velocity) : p.velocity;
            // The velocity as seen on screen: its components along the camera's right and up.
            float vx = Dot(v, view.right), vy = Dot(v, view.up);
            float len = std::sqrt(vx * vx + vy * vy);
            // Motion straight along the view direction has no direction on screen, so such a
            // particle falls back to the spun quad below.
            if (len > 1e-3f) {
                float dx = vx / len, dy = vy / len;
                // Size 0.2, screen speed 4 and stretch 0.05 give a half-length of 0.1 + 0.1, so
                // the streak is 0.4 long: its size plus the 0.2 travelled in that time.
                a = (view.right * dx + view.up * dy) * (half + 0.5f * len * s.speedStretch);
                b = (view.right * -dy + view.up * dx) * half;
                stretched = true;
            }
        }
        if (!stretched) {
            float angle = (p.rotation + p.spin * p.age) * kDegToRad;
            float ca = std::cos(angle), sa = std::sin(angle);
            a = (axisA * ca + axisB * sa) * half;
            b = (axisB * ca - axisA * sa) * half;
        }

        AppendSprite(s.sprite, {center, a, b, c, p.phase / (2.0f * kPi)}, out.vertices);
    }
}

}  // namespace lr
