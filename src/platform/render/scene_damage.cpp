#include "platform/render/scene_damage.h"

#include <algorithm>
#include <cstring>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace lr {
namespace {

Mat4 ModelOf(const InstanceData& instance) {
    Mat4 m;
    std::memcpy(m.m, instance.model, sizeof m.m);
    return m;
}

bool SameInstance(const InstanceData& a, const InstanceData& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

ScreenBounds InstanceScreenBounds(const Mat4& viewProjection, const Bounds& local,
                                  const InstanceData& instance) {
    ScreenBounds bounds;
    bounds.AddBox(viewProjection, local.Transformed(ModelOf(instance)));
    return bounds;
}

namespace {

constexpr size_t kTriangleBytes = 3 * sizeof(DynamicVertex);

void AddTriangle(const Mat4& vp, const std::vector<DynamicVertex>& vertices, size_t triangle,
                 ScreenBounds& bounds) {
    const DynamicVertex* v = &vertices[3 * triangle];
    bounds.AddTriangle(vp, v[0].position, v[1].position, v[2].position);
}

}  // namespace

ScreenBounds TriangleScreenBounds(const Mat4& viewProjection,
                                  const std::vector<DynamicVertex>& vertices) {
    ScreenBounds bounds;
    for (size_t i = 0; i < vertices.size() / 3 && !bounds.Unbounded(); ++i)
        AddTriangle(viewProjection, vertices, i, bounds);
    return bounds;
}

void AddShadowScreenBounds(const Mat4& viewProjection, const BlobShadow& s, ScreenBounds& bounds) {
    // The square GlRenderer::DrawShadows lays a little above the shadow's centre.
    const Vec3 c = s.center + Vec3{0, 0.03f, 0};
    const Vec3 x{s.halfSize.x, 0, 0}, z{0, 0, s.halfSize.y};
    bounds.AddTriangle(viewProjection, c - x - z, c + x - z, c + x + z);
    bounds.AddTriangle(viewProjection, c - x - z, c + x + z, c - x + z);
}

void AddTriangleChanges(const Mat4& vp, const std::vector<DynamicVertex>& last,
                        const std::vector<DynamicVertex>& now, DamageRegion& region) {
    const size_t lastCount = last.size() / 3, nowCount = now.size() / 3;
    auto same = [&](size_t i, size_t j) {
        return std::memcmp(&last[3 * i], &now[3 * j], kTriangleBytes) == 0;
    };
    // The triangles both frames begin and end with are drawn in the same order among
    // themselves and around the rest, so only the ones between them can change a pixel.
    size_t head = 0;
    while (head < lastCount && head < nowCount && same(head, head)) ++head;
    size_t tail = 0;
    while (head + tail < lastCount && head + tail < nowCount &&
           same(lastCount - 1 - tail, nowCount - 1 - tail))
        ++tail;
    // Between them, lists of one length are compared triangle by triangle: a triangle left as
    // it was keeps its place in the drawing order too.
    const bool aligned = lastCount == nowCount;
    ScreenBounds bounds;
    for (size_t i = head; i < lastCount - tail && !bounds.Unbounded(); ++i) {
        if (aligned && same(i, i)) continue;
        AddTriangle(vp, last, i, bounds);
        if (aligned) AddTriangle(vp, now, i, bounds);
    }
    if (!aligned)
        for (size_t i = head; i < nowCount - tail && !bounds.Unbounded(); ++i)
            AddTriangle(vp, now, i, bounds);
    region.AddScreenBounds(bounds);
}

void SceneDamage::KeyBatches(const std::vector<DrawBatch>& batches, std::vector<BatchKey>& out,
                             std::vector<BatchSpan>& spans) {
    for (const DrawBatch& b : batches) {
        spans.push_back({b.firstInstance, b.mesh ? b.instanceCount : 0,
                         b.mesh ? b.mesh->LocalBounds() : Bounds{}});
        BatchKey k{};
        k.mesh = b.mesh;
        k.meshVersion = b.mesh ? b.mesh->Version() : 0;
        k.texture = b.texture;
        k.textureVersion = b.texture ? b.texture->Version() : 0;
        k.hasPixels = b.texture && b.texture->HasPixels();
        k.filter = b.texture ? static_cast<uint8_t>(b.texture->filter) : 0;
        k.wrap = b.texture ? static_cast<uint8_t>(b.texture->wrap) : 0;
        k.mipmaps = b.texture && b.texture->mipmaps;
        k.uvScale = b.uvScale;
        k.blend = static_cast<uint8_t>(b.blend);
        k.unlit = b.unlit;
        k.fog = b.fog;
        k.mirrored = b.mirrored;
        out.push_back(k);
    }
}

void SceneDamage::AddSpan(const Mat4& vp, const BatchSpan& span,
                          const std::vector<InstanceData>& instances, DamageRegion& region) {
    for (uint32_t k = 0; k < span.count && !region.Whole(); ++k)
        region.AddScreenBounds(InstanceScreenBounds(vp, span.local, instances[span.first + k]));
}

void SceneDamage::AddBatchChanges(const Mat4& vp, const DrawBatch& b, const BatchSpan& now,
                                  const BatchSpan& last, const std::vector<InstanceData>& instances,
                                  DamageRegion& region) const {
    if (now.count != last.count) {
        // Instances came or went: the ones after them moved up in the draw, so every one of
        // the batch counts as changed, where it was and where it is.
        AddSpan(vp, last, instances_, region);
        AddSpan(vp, now, instances, region);
        return;
    }
    bool changed = false;
    for (uint32_t k = 0; k < now.count; ++k) {
        const InstanceData& was = instances_[last.first + k];
        const InstanceData& is = instances[now.first + k];
        if (SameInstance(was, is)) continue;
        changed = true;
        region.AddScreenBounds(InstanceScreenBounds(vp, last.local, was));
        region.AddScreenBounds(InstanceScreenBounds(vp, now.local, is));
    }
    // The renderer picks the batch's fog program from its largest scale: where that changes,
    // every instance may look different.
    DrawBatch before = b;
    before.firstInstance = last.first;
    if (!changed || LargestScaleSquared(b, instances) == LargestScaleSquared(before, instances_))
        return;
    AddSpan(vp, now, instances, region);
}

void SceneDamage::AddInstanceChanges(const Mat4& vp, const RenderQueue& queue,
                                     DamageRegion& region) {
    // Each batch is matched with the first unmatched batch of the last frame that draws the
    // same way. A batch without a match came (or went), and a pair of batches drawn in the
    // other order than before may differ where they overlap: each of those counts as changed
    // everywhere it draws, in both frames.
    const size_t count = batchesNow_.size();
    matchOf_.assign(count, kNoMatch);
    matched_.assign(batches_.size(), false);
    for (size_t j = 0; j < count; ++j)
        for (size_t i = 0; i < batches_.size(); ++i)
            if (!matched_[i] && batches_[i] == batchesNow_[j]) {
                matched_[i] = true;
                matchOf_[j] = i;
                break;
            }
    moved_.assign(count, false);
    for (size_t j = 0; j < count; ++j)
        for (size_t k = j + 1; k < count; ++k)
            if (matchOf_[j] != kNoMatch && matchOf_[k] != kNoMatch && matchOf_[j] > matchOf_[k])
                moved_[j] = moved_[k] = true;

    size_t j = 0;
    for (const auto* batches : {&queue.Opaque(), &queue.Blended()})
        for (const DrawBatch& b : *batches) {
            if (region.Whole()) return;
            const BatchSpan& now = spansNow_[j];
            const size_t i = matchOf_[j];
            if (i == kNoMatch || moved_[j]) {
                AddSpan(vp, now, queue.Instances(), region);
                if (i != kNoMatch) AddSpan(vp, spans_[i], instances_, region);
            } else {
                AddBatchChanges(vp, b, now, spans_[i], queue.Instances(), region);
            }
            ++j;
        }
    for (size_t i = 0; i < batches_.size(); ++i)
        if (!matched_[i]) AddSpan(vp, spans_[i], instances_, region);
}

void SceneDamage::AddShadowChanges(const Mat4& vp, const std::vector<BlobShadow>& shadows,
                                   DamageRegion& region) const {
    ScreenBounds bounds;
    if (shadows.size() != shadows_.size()) {
        // The shadows are one blended draw: with one more or less, all of them are redrawn.
        for (const BlobShadow& s : shadows_) AddShadowScreenBounds(vp, s, bounds);
        for (const BlobShadow& s : shadows) AddShadowScreenBounds(vp, s, bounds);
    } else {
        for (size_t i = 0; i < shadows_.size(); ++i)
            if (std::memcmp(&shadows_[i], &shadows[i], sizeof(BlobShadow)) != 0) {
                AddShadowScreenBounds(vp, shadows_[i], bounds);
                AddShadowScreenBounds(vp, shadows[i], bounds);
            }
    }
    region.AddScreenBounds(bounds);
}

void SceneDamage::Find(const RenderView* view, const RenderSettings& settings,
                       const RenderQueue& queue, const std::vector<DynamicBatch>& dynamic,
                       size_t dynamicCount, float brightness, int width, int height,
                       DamageRegion& region) {
    // Compared as bytes: every member is a 4-byte value, so there is no padding.
    static_assert(sizeof(Global) == 52 * 4);
    Global g{};
    g.width = width;
    g.height = height;
    g.brightness = brightness;
    g.hasCamera = view != nullptr;
    if (view) {
        g.viewProjection = view->viewProjection;
        g.position = view->position;
        g.forward = view->forward;
        g.lightDirection = settings.lightDirection;
        g.lightColor = settings.lightColor;
        g.ambientColor = settings.ambientColor;
        g.skyTopColor = settings.skyTopColor;
        g.skyHorizonColor = settings.skyHorizonColor;
        g.fogColor = settings.fogColor;
        g.fogStart = settings.fogStart;
        g.fogEnd = settings.fogEnd;
        g.fog = settings.fog;
    }
    dynamicCount = std::min(dynamicCount, dynamic.size());
    batchesNow_.clear();
    spansNow_.clear();
    if (view) {
        KeyBatches(queue.Opaque(), batchesNow_, spansNow_);
        KeyBatches(queue.Blended(), batchesNow_, spansNow_);
    }
    const bool global =
        !known_ || std::memcmp(&g, &global_, sizeof g) != 0 || dynamicCount != dynamic_.size();
    if (global) region.AddWhole();
    if (!global && view && !region.Whole()) {
        const Mat4& vp = view->viewProjection;
        AddInstanceChanges(vp, queue, region);
        AddShadowChanges(vp, queue.Shadows(), region);
        for (size_t i = 0; i < dynamicCount && !region.Whole(); ++i) {
            const DynamicBatch& now = dynamic[i];
            const Dynamic& last = dynamic_[i];
            if (now.blend != last.blend || now.depthTest != last.depthTest) {
                region.AddWhole();
                break;
            }
            AddTriangleChanges(vp, last.vertices, now.vertices, region);
        }
    }

    // This frame's scene is the one the next frame meets.
    known_ = true;
    global_ = g;
    batches_.swap(batchesNow_);
    spans_.swap(spansNow_);
    instances_.assign(queue.Instances().begin(), queue.Instances().end());
    shadows_.assign(queue.Shadows().begin(), queue.Shadows().end());
    dynamic_.resize(dynamicCount);
    for (size_t i = 0; i < dynamicCount; ++i) {
        dynamic_[i].blend = dynamic[i].blend;
        dynamic_[i].depthTest = dynamic[i].depthTest;
        dynamic_[i].vertices.assign(dynamic[i].vertices.begin(), dynamic[i].vertices.end());
    }
}

}  // namespace lr
