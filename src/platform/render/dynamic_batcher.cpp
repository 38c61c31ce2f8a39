#include "platform/render/dynamic_batcher.h"

#include <utility>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace lr {
namespace {

// A drawable that stopped being live during this frame (destroyed by another's Simulate)
// is skipped; its memory stays valid until the frame's end.
bool StillLive(DynamicDrawable* d) {
    auto* c = dynamic_cast<Component*>(d);
    return !c || c->IsActiveAndEnabled();
}

}  // namespace

void DynamicBatcher::Run(Scene& scene, float dt, const CameraView* view) {
    // A copy: simulating may enable or disable drawables, which edits the live list.
    const auto& live = scene.Extension<LiveList<DynamicDrawable>>().Items();
    drawables_.assign(live.begin(), live.end());
    for (DynamicDrawable* d : drawables_)
        if (StillLive(d)) d->Simulate(dt);

    for (auto& b : batches_) b.vertices.clear();
    used_ = 0;
    if (!view) return;
    for (DynamicDrawable* d : drawables_) {
        if (!StillLive(d)) continue;
        BlendMode blend = d->BatchBlend();
        size_t i = 0;
        while (i < used_ && batches_[i].blend != blend) ++i;
        if (i == used_) {
            if (used_ == batches_.size()) batches_.emplace_back();
            DynamicBatch& b = batches_[used_++];
            b.blend = blend;
            b.depthTest = true;
        }
        d->BuildGeometry(*view, batches_[i]);
    }
    // Blended pieces first, added light last: smoke drawn over a fire would dim its flames.
    // An insertion sort of the few batches keeps their order otherwise and allocates nothing.
    for (size_t i = 1; i < used_; ++i)
        for (size_t j = i; j > 0 && batches_[j - 1].blend == BlendMode::Additive &&
                           batches_[j].blend != BlendMode::Additive;
             --j)
            std::swap(batches_[j - 1], batches_[j]);
}

size_t DynamicBatcher::VertexCount() const {
    size_t n = 0;
    for (size_t i = 0; i < used_; ++i) n += batches_[i].vertices.size();
    return n;
}

}  // namespace lr
