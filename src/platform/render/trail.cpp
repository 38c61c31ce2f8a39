/*
 * Records the path of a moving object as points and turns them into a flat strip of triangles.
 * Simulate lays points, moves the head that runs ahead of them and advances fades; BuildGeometry
 * only reads that state, so it shows what the last Simulate left. Each point carries a sideways
 * direction, from which BuildGeometry makes two corners. While a fade runs no points are laid, and
 * its end clears the strip.
 */
#include "platform/render/trail.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace lr {
namespace {

// Unit horizontal vector to the right of motion along `direction`, or zero when the motion
// has no horizontal part.
Vec3 SideOf(Vec3 direction) {
    direction.y = 0;
    return Cross(Vec3::Up(), direction).Normalized();
}

}  // namespace

void Trail::OnEnable() {
    GetScene().Extension<LiveList<DynamicDrawable>>().Add(this);
    points_.reserve(static_cast<size_t>(std::max(2, maxPoints)));
    // A trail that starts without a parent does not fade by itself until it has had one.
    wasAttached_ = Object().Parent() != nullptr;
    leftBehindFor_ = 0;
}

void Trail::OnDisable() {
    GetScene().Extension<LiveList<DynamicDrawable>>().Remove(this);
    Clear();
}

void Trail::Clear() {
    points_.clear();
    hasHead_ = false;
    fadeTotal_ = fadeLeft_ = 0;
    opacity_ = 1;
}

void Trail::FadeOut(float seconds) {
    emitting = false;
    hasHead_ = false;
    if (seconds <= 0 || points_.empty()) {
        FinishFade();
        return;
    }
    fadeTotal_ = fadeLeft_ = seconds;
}

void Trail::FinishFade() {
    Clear();
    // Set after Clear, which puts the opacity back to 1.
    opacity_ = 0;
    emitting = false;
    if (destroyWhenFaded && IsActiveAndEnabled()) GetScene().Destroy(Object());
}

void Trail::Simulate(float dt) {
    if (fadeTotal_ > 0) {
        fadeLeft_ -= dt;
        if (fadeLeft_ <= 0) {
            FinishFade();
            return;
        }
        // A 2 second fade with 1.5 seconds left gives 0.75.
        opacity_ = fadeLeft_ / fadeTotal_;
        return;
    }

    if (Object().Parent()) {
        wasAttached_ = true;
        leftBehindFor_ = 0;
    } else if (wasAttached_ && autoFadeDelay >= 0 && !points_.empty()) {
        leftBehindFor_ += dt;
        if (leftBehindFor_ >= autoFadeDelay) {
            FadeOut(autoFadeSeconds);
            return;
        }
    }

    if (!emitting) return;
    Vec3 position = Object().Position() + Vec3(0, heightOffset, 0);
    if (points_.empty()) {
        // The first point has no direction yet, so its side stays zero until the second is laid.
        points_.push_back({position, Vec3{}});
        hasHead_ = false;
        opacity_ = 1;
        return;
    }

    Point& last = points_.back();
    Vec3 step = position - last.position;
    // Too short a step moves only the head, so the strip still reaches the object between points.
    if (step.Length() < std::max(minVertexDistance, 1e-4f)) {
        head_ = position;
        hasHead_ = step.LengthSquared() > 1e-8f;
        return;
    }
    Vec3 side = SideOf(step);
    // A purely vertical step has no side: the last one is kept, or Right when there is none.
    if (side == Vec3{}) side = last.side == Vec3{} ? Vec3::Right() : last.side;
    // The joint takes the mean of the two segments' sides so the strip bends without gaps.
    if (last.side == Vec3{}) {
        last.side = side;
    } else {
        // Sides (1,0,0) and (0,0,1) give about (0.71,0,0.71). On a full reversal they cancel out,
        // and the new side is used instead.
        Vec3 mean = (last.side + side).Normalized();
        last.side = mean == Vec3{} ? side : mean;
    }
    if (points_.size() >= static_cast<size_t>(std::max(2, maxPoints)))
        points_.erase(points_.begin());
    points_.push_back({position, side});
    hasHead_ = false;
}

void Trail::BuildGeometry(const CameraView& /*view*/, DynamicBatch& out) {
    size_t n = points_.size();
    if (n == 0 || (n == 1 && !hasHead_)) return;
    const float half = width * 0.5f;
    Color base = color;
    base.a *= opacity_;
    if (base.a <= 0.002f) return;

    // The first few points fade in so a trail starts softly instead of with a hard edge.
    constexpr float kTailPoints = 4.0f;
    auto corner = [&](Vec3 p, Vec3 side, float sign, float alpha) {
        Color c = base;
        c.a *= alpha;
        // Across the strip the soft profile: dark along the middle, soft at both edges.
        return DynamicVertex{p + side * (half * sign), {sign, 0}, c};
    };
    auto segment = [&](Vec3 p0, Vec3 s0, float a0, Vec3 p1, Vec3 s1, float a1) {
        DynamicVertex l0 = corner(p0, s0, -1, a0), r0 = corner(p0, s0, 1, a0);
        DynamicVertex l1 = corner(p1, s1, -1, a1), r1 = corner(p1, s1, 1, a1);
        // Front face (Cross(b - a, c - a)) up, as the renderer expects.
        out.vertices.push_back(l0);
        out.vertices.push_back(r1);
        out.vertices.push_back(r0);
        out.vertices.push_back(l0);
        out.vertices.push_back(l1);
        out.vertices.push_back(r1);
    };
    // Points 0 to 4 get 0, 0.25, 0.5, 0.75 and 1. The index counts from the oldest point kept, so
    // the soft start moves along as old points drop.
    auto alphaAt = [&](size_t i) { return std::min(1.0f, static_cast<float>(i) / kTailPoints); };

    for (size_t i = 0; i + 1 < n; ++i)
        segment(points_[i].position, points_[i].side, alphaAt(i), points_[i + 1].position,
                points_[i + 1].side, alphaAt(i + 1));
    if (hasHead_) {
        const Point& last = points_.back();
        Vec3 side = SideOf(head_ - last.position);
        if (side == Vec3{}) side = last.side == Vec3{} ? Vec3::Right() : last.side;
        // A single laid point still has a zero side, so it borrows the head's; otherwise the
        // segment would start with no width.
        Vec3 lastSide = last.side == Vec3{} ? side : last.side;
        segment(last.position, lastSide, alphaAt(n - 1), head_, side, alphaAt(n));
    }
}

}  // namespace lr
