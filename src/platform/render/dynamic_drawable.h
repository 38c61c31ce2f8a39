#pragma once
// Geometry rebuilt every frame on the CPU (particles, trails, 3D text) and drawn blended
// after the opaque scene.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace lr {

struct DynamicVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

/// What a dynamic drawable sees of the camera this frame.
struct CameraView {
    Vec3 position;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
    Mat4 viewProjection;
};

/// Triangles (three vertices each) drawn with one texture and blend mode.
struct DynamicBatch {
    TextureRef texture;  ///< none = white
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
    /// The batch key this drawable uses: drawables with the same texture and blend share a batch.
    virtual const TextureRef& BatchTexture() const = 0;
    virtual BlendMode BatchBlend() const { return BlendMode::Alpha; }
};

}  // namespace lr
