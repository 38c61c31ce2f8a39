#pragma once
// Test support for particle effects and trails: simulates every live dynamic drawable in the
// render phase, as the renderer does, without any GL.

#include "platform/core/engine.h"
#include "platform/render/dynamic_drawable.h"

namespace lr {

/// Simulates the scene's live dynamic drawables with the frame's delta time.
class FxStepper : public FrameSystem {
  public:
    void OnRender(Engine& engine) override {
        for (DynamicDrawable* d : Live(engine).Items()) d->Simulate(engine.Time().deltaTime);
    }
    static LiveList<DynamicDrawable>& Live(Engine& engine) {
        return engine.GetScene().Extension<LiveList<DynamicDrawable>>();
    }
};

/// A camera at the origin looking along +Z.
inline CameraView ForwardView() {
    CameraView view;
    view.right = Vec3::Right();
    view.up = Vec3::Up();
    view.forward = Vec3::Forward();
    return view;
}

/// Mean of the vertices [first, first + count) of `batch`.
inline Vec3 MeanPosition(const DynamicBatch& batch, size_t first, size_t count) {
    Vec3 sum;
    for (size_t i = first; i < first + count; ++i) sum += batch.vertices[i].position;
    return sum / static_cast<float>(count);
}

}  // namespace lr
