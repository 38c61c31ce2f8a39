#pragma once

#include <vector>

#include "platform/render/dynamic_drawable.h"

namespace lr {

class Scene;

/// Runs the scene's dynamic drawables for one frame and gathers their triangles into one
/// batch per blend mode, additive light after the rest. No GL: headless runs simulate effects
/// the same way.
class DynamicBatcher {
  public:
    /// Calls Simulate(dt) on every live drawable; then, when `view` is given, rebuilds the
    /// batches from BuildGeometry. Batches keep their storage between frames.
    void Run(Scene& scene, float dt, const CameraView* view);
    /// This frame's batches: the first BatchCount() entries are in use.
    const std::vector<DynamicBatch>& Batches() const { return batches_; }
    size_t BatchCount() const { return used_; }
    /// Vertices built this frame over all batches.
    size_t VertexCount() const;

  private:
    std::vector<DynamicDrawable*> drawables_;
    std::vector<DynamicBatch> batches_;
    size_t used_ = 0;
};

}  // namespace lr
