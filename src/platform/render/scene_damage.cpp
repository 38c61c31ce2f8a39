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

ScreenBounds InstanceScreenBounds(const Mat4& viewProjection, const Mesh& mesh,
                                  const InstanceData& instance) {
    ScreenBounds bounds;
    bounds.AddBox(viewProjection, mesh.LocalBounds().Transformed(ModelOf(instance)));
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
                             std::vector<BatchRange>& ranges) {
    for (const DrawBatch& b : batches) {
        ranges.push_back({b.firstInstance, b.instanceCount});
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

void SceneDamage::AddBatchChanges(const Mat4& vp, const DrawBatch& b, BatchRange last,
                                  const std::vector<InstanceData>& instances,
                                  DamageRegion& region) const {
    if (!b.mesh) return;
    auto addNow = [&](uint32_t k) {
        region.AddScreenBounds(InstanceScreenBounds(vp, *b.mesh, instances[b.firstInstance + k]));
    };
    auto addLast = [&](uint32_t k) {
        region.AddScreenBounds(InstanceScreenBounds(vp, *b.mesh, instances_[last.first + k]));
    };
    if (b.instanceCount != last.count) {
        // Instances came or went: the ones after them moved up in the draw, so every one of
        // the batch counts as changed, where it was and where it is.
        for (uint32_t k = 0; k < last.count; ++k) addLast(k);
        for (uint32_t k = 0; k < b.instanceCount; ++k) addNow(k);
        return;
    }
    bool changed = false;
    for (uint32_t k = 0; k < b.instanceCount; ++k)
        if (!SameInstance(instances[b.firstInstance + k], instances_[last.first + k])) {
            changed = true;
            addLast(k);
            addNow(k);
        }
    // The renderer picks the batch's fog program from its largest scale: where that changes,
    // every instance may look different.
    DrawBatch before = b;
    before.firstInstance = last.first;
    if (!changed || LargestScaleSquared(b, instances) == LargestScaleSquared(before, instances_))
        return;
    for (uint32_t k = 0; k < b.instanceCount; ++k) addNow(k);
}

void SceneDamage::AddInstanceChanges(const Mat4& vp, const RenderQueue& queue,
                                     DamageRegion& region) const {
    size_t index = 0;
    for (const auto* batches : {&queue.Opaque(), &queue.Blended()})
        for (const DrawBatch& b : *batches) {
            if (region.Whole()) return;
            AddBatchChanges(vp, b, ranges_[index++], queue.Instances(), region);
        }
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
    rangesNow_.clear();
    if (view) {
        KeyBatches(queue.Opaque(), batchesNow_, rangesNow_);
        KeyBatches(queue.Blended(), batchesNow_, rangesNow_);
    }
    const bool global = !known_ || std::memcmp(&g, &global_, sizeof g) != 0 ||
                        batchesNow_ != batches_ || dynamicCount != dynamic_.size();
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
    ranges_.swap(rangesNow_);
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
