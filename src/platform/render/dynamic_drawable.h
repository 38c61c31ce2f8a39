#pragma once
// Geometry rebuilt every frame on the CPU (particles, trails, 3D text) and drawn blended
// after the opaque scene.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace lr {

/// `shape` places the vertex on the soft profile the shader draws: a pixel at `shape` has
/// coverage SoftCoverage(shape), full at (0, 0) and falling to nothing on the unit circle. A
/// sprite is the triangles that cover its outline, so no pixel samples a texture.
struct DynamicVertex {
    Vec3 position;
    Vec2 shape;
    Color color;
};

/// The coverage the dynamic shader gives a pixel at `shape`: 1 - |shape|², clamped to [0, 1],
/// smoothed (3k² - 2k³). Kept in step with the shader.
inline float SoftCoverage(Vec2 shape) {
    float k = Clamp01(1.0f - (shape.x * shape.x + shape.y * shape.y));
    return k * k * (3.0f - 2.0f * k);
}

/// What a dynamic drawable sees of the camera this frame.
struct CameraView {
    Vec3 position;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
    Mat4 viewProjection;
};

/// Triangles (three vertices each) drawn with one blend mode.
struct DynamicBatch {
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    std::vector<DynamicVertex> vertices;
};

/// Implemented by components that draw dynamic geometry; they add themselves to
/// scene.Extension<LiveList<DynamicDrawable>>() while live.
class DynamicDrawable {
  public:
    virtual ~DynamicDrawable() = default;
    /// Simulates by `dt` game seconds (called once per frame in the render phase, before drawing).
    virtual void Simulate(float dt) = 0;
    /// Appends this frame's triangles. `out` is reused across frames: append, never clear.
    virtual void BuildGeometry(const CameraView& view, DynamicBatch& out) = 0;
    /// The batch key this drawable uses: drawables with the same blend share a batch.
    virtual BlendMode BatchBlend() const { return BlendMode::Alpha; }
};

}  // namespace lr
