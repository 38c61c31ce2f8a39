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

ScreenBounds VertexScreenBounds(const Mat4& viewProjection,
                                const std::vector<DynamicVertex>& vertices, size_t count) {
    ScreenBounds bounds;
    count = std::min(count, vertices.size());
    for (size_t i = 0; i < count && !bounds.Unbounded(); ++i)
        bounds.AddPoint(viewProjection, vertices[i].position);
    return bounds;
}

void AddShadowScreenBounds(const Mat4& viewProjection, const BlobShadow& s, ScreenBounds& bounds) {
    // The square GlRenderer::DrawShadows lays a little above the shadow's centre.
    const Vec3 c = s.center + Vec3{0, 0.03f, 0};
    for (float x : {-s.halfSize.x, s.halfSize.x})
        for (float z : {-s.halfSize.y, s.halfSize.y})
            bounds.AddPoint(viewProjection, c + Vec3{x, 0, z});
}

void SceneDamage::KeyBatches(const std::vector<DrawBatch>& batches, std::vector<BatchKey>& out) {
    for (const DrawBatch& b : batches) {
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
        k.firstInstance = b.firstInstance;
        k.instanceCount = b.instanceCount;
        out.push_back(k);
    }
}

void SceneDamage::AddBatchChanges(const Mat4& vp, const DrawBatch& b,
                                  const std::vector<InstanceData>& instances,
                                  DamageRegion& region) const {
    if (!b.mesh) return;
    const uint32_t end = b.firstInstance + b.instanceCount;
    bool changed = false;
    for (uint32_t i = b.firstInstance; i < end; ++i)
        if (!SameInstance(instances[i], instances_[i])) {
            changed = true;
            region.AddScreenBounds(InstanceScreenBounds(vp, *b.mesh, instances_[i]));
            region.AddScreenBounds(InstanceScreenBounds(vp, *b.mesh, instances[i]));
        }
    // The renderer picks the batch's fog program from its largest scale: where that changes,
    // every instance may look different.
    if (!changed || LargestScaleSquared(b, instances) == LargestScaleSquared(b, instances_)) return;
    for (uint32_t i = b.firstInstance; i < end; ++i)
        region.AddScreenBounds(InstanceScreenBounds(vp, *b.mesh, instances[i]));
}

void SceneDamage::AddInstanceChanges(const Mat4& vp, const RenderQueue& queue,
                                     DamageRegion& region) const {
    for (const auto* batches : {&queue.Opaque(), &queue.Blended()})
        for (const DrawBatch& b : *batches) {
            if (region.Whole()) return;
            AddBatchChanges(vp, b, queue.Instances(), region);
        }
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
    if (view) {
        KeyBatches(queue.Opaque(), batchesNow_);
        KeyBatches(queue.Blended(), batchesNow_);
    }
    const bool global = !known_ || std::memcmp(&g, &global_, sizeof g) != 0 ||
                        batchesNow_ != batches_ || queue.Instances().size() != instances_.size() ||
                        queue.Shadows().size() != shadows_.size() ||
                        dynamicCount != dynamic_.size();
    if (global) region.AddWhole();
    if (!global && view && !region.Whole()) {
        const Mat4& vp = view->viewProjection;
        AddInstanceChanges(vp, queue, region);
        ScreenBounds shadows;
        for (size_t i = 0; i < shadows_.size(); ++i)
            if (std::memcmp(&shadows_[i], &queue.Shadows()[i], sizeof(BlobShadow)) != 0) {
                AddShadowScreenBounds(vp, shadows_[i], shadows);
                AddShadowScreenBounds(vp, queue.Shadows()[i], shadows);
            }
        region.AddScreenBounds(shadows);
        for (size_t i = 0; i < dynamicCount && !region.Whole(); ++i) {
            const DynamicBatch& now = dynamic[i];
            const Dynamic& last = dynamic_[i];
            if (now.blend != last.blend || now.depthTest != last.depthTest) {
                region.AddWhole();
                break;
            }
            if (now.vertices.size() == last.vertices.size() &&
                (now.vertices.empty() ||
                 std::memcmp(now.vertices.data(), last.vertices.data(),
                             now.vertices.size() * sizeof(DynamicVertex)) == 0))
                continue;
            region.AddScreenBounds(VertexScreenBounds(vp, last.vertices, last.vertices.size()));
            region.AddScreenBounds(VertexScreenBounds(vp, now.vertices, now.vertices.size()));
        }
    }

    // This frame's scene is the one the next frame meets.
    known_ = true;
    global_ = g;
    batches_.swap(batchesNow_);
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
