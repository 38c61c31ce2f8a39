/*
 * Decides which opaque renderers can be drawn once and shown again, and gathers the screen
 * rectangles that boxes and triangles cover. StillScene::Update compares each listed renderer's
 * look with the one stored the frame before, counts the frames it stayed equal, and once the view
 * has settled too, sorts the renderers into still_ and live_. Its counts advance once per call, so
 * it expects one call a frame. ScreenRects shares none of that state: shapes pass through
 * AddSegments, which cuts and projects them, then Add, which turns them into pixels, and Merged
 * reduces the result.
 */
#include "platform/render/still_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace lr {

// Takes coordinates from -1 to 1. With a width of 100, x from -0.5 to 0.5 becomes pixels 25 to 75
// and is stored as 24 to 76.
void ScreenRects::Add(float minX, float minY, float maxX, float maxY) {
    // From clip space to pixels, a pixel of margin for edges the rasteriser rounds outwards.
    auto px = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    PixelRect r;
    r.x0 = std::max(0, static_cast<int>(std::floor(px(minX, width_))) - 1);
    r.y0 = std::max(0, static_cast<int>(std::floor(px(minY, height_))) - 1);
    r.x1 = std::min(width_, static_cast<int>(std::ceil(px(maxX, width_))) + 1);
    r.y1 = std::min(height_, static_cast<int>(std::ceil(px(maxY, height_))) + 1);
    if (!r.Empty()) rects_.push_back(r);
}

void ScreenRects::AddSegments(const Vec3* points, const int (*segments)[2], size_t count) {
    // Inverted start values let the first point taken set all four limits. If none is taken, minX
    // stays above maxX and no rectangle is added.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    auto take = [&](Vec4 c) {
        float x = c.x / c.w, y = c.y / c.w;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    // The part in front of the eye: the ends there, and where a segment crosses the plane just
    // in front (a trail on the road runs on behind the camera).
    for (size_t i = 0; i < count; ++i) {
        const Vec3 &p = points[segments[i][0]], &q = points[segments[i][1]];
        Vec4 a = viewProjection_.Transform({p.x, p.y, p.z, 1});
        Vec4 b = viewProjection_.Transform({q.x, q.y, q.z, 1});
        if (a.w > kNearW) take(a);
        if (b.w > kNearW) take(b);
        if ((a.w > kNearW) != (b.w > kNearW)) {
            // Exactly one end is in front here, so the two w values differ and the division is
            // defined. With a.w 2.001 and b.w -1.999, t is -2 / -4 = 0.5, the midpoint.
            float t = (kNearW - a.w) / (b.w - a.w);
            take({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0, kNearW});
        }
    }
    if (minX > maxX || maxX < -1 || maxY < -1 || minX > 1 || minY > 1) return;
    // Points near the cut have a tiny w and can project far outside the screen; limiting them to
    // -1..1 keeps Add's conversion to int in range.
    Add(std::max(minX, -1.0f), std::max(minY, -1.0f), std::min(maxX, 1.0f), std::min(maxY, 1.0f));
}

void ScreenRects::AddBox(const Bounds& box) {
    Vec3 corners[8];
    // Bit 0 of the index picks the x side, bit 1 y and bit 2 z, so corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[i] = box.center + Vec3{i & 1 ? box.extents.x : -box.extents.x,
                                       i & 2 ? box.extents.y : -box.extents.y,
                                       i & 4 ? box.extents.z : -box.extents.z};
    // Each edge joins two indices that differ in one bit. Corners alone would not do: a box
    // reaching behind the eye also needs the points where its edges are cut.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    AddSegments(corners, kEdges, 12);
}

void ScreenRects::AddTriangles(const Vec3* first, size_t count, size_t stride) {
    static constexpr int kSides[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    const auto* bytes = reinterpret_cast<const unsigned char*>(first);
    // One rectangle around all of them: the triangles of one effect lie close together.
    size_t before = rects_.size();
    // One or two points left over are ignored: 7 points give the triangles starting at 0 and 3.
    for (size_t t = 0; t + 2 < count; t += 3) {
        Vec3 corners[3];
        for (size_t k = 0; k < 3; ++k)
            std::memcpy(&corners[k], bytes + (t + k) * stride, sizeof(Vec3));
        AddSegments(corners, kSides, 3);
    }
    if (rects_.size() <= before + 1) return;
    PixelRect all = rects_[before];
    for (size_t i = before + 1; i < rects_.size(); ++i) {
        const PixelRect& r = rects_[i];
        all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
               std::max(all.y1, r.y1)};
    }
    // Only the rectangles this call added are replaced; earlier ones stay separate until Merged.
    rects_.resize(before);
    rects_.push_back(all);
}

const std::vector<PixelRect>& ScreenRects::Merged(size_t maxCount) {
    auto overlap = [](const PixelRect& a, const PixelRect& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    // The search starts over after each merge, because the grown rectangle can now overlap one it
    // was already checked against. Each merge removes a rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                if (!overlap(rects_[i], rects_[j])) continue;
                PixelRect& a = rects_[i];
                const PixelRect& b = rects_[j];
                a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                     std::max(a.y1, b.y1)};
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    if (rects_.size() > maxCount) {
        PixelRect all = rects_[0];
        for (const PixelRect& r : rects_)
            all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
                   std::max(all.y1, r.y1)};
        rects_.assign(1, all);
    }
    return rects_;
}

// On false, Update treats the renderer as changed, so its quiet count stays at 0 and it is drawn
// live.
bool StillScene::MakeLook(const Renderer& r, Look& out) {
    // Zeroed first: looks are compared byte by byte, padding included.
    std::memset(&out, 0, sizeof out);
    const MeshHolder* holder = r.Object().GetComponent<MeshHolder>();
    const Material* m = r.SharedMaterial().get();
    // Blended renderers are drawn over everything opaque anyway: they stay live.
    if (!holder || !holder->SharedMesh() || (m && m->blend != BlendMode::Opaque)) return false;
    std::memcpy(out.model, r.Object().LocalToWorld().Data(), sizeof out.model);
    out.mesh = holder->SharedMesh().get();
    out.meshVersion = holder->SharedMesh()->Version();
    out.farMesh = holder->FarMesh().get();
    out.farDistance = holder->FarDistance();
    out.material = m;
    if (m) {
        // The pointer shows a texture being swapped, the version its pixels being replaced through
        // SetPixels. Without a material these fields stay zero.
        out.texture = m->mainTexture.get();
        out.textureVersion = m->mainTexture ? m->mainTexture->Version() : 0;
        const float color[4] = {m->color.r, m->color.g, m->color.b, m->color.a};
        const float emission[4] = {m->emission.r, m->emission.g, m->emission.b, m->emission.a};
        std::memcpy(out.color, color, sizeof color);
        std::memcpy(out.emission, emission, sizeof emission);
        out.uvScale[0] = m->textureScale.x;
        out.uvScale[1] = m->textureScale.y;
        out.flags = (m->unlit ? 1u : 0u) | (m->fog ? 2u : 0u);
    }
    out.flags |= r.castShadow ? 4u : 0u;
    return true;
}

// Compares exactly, with no tolerance: even a tiny camera drift counts as a move and makes Update
// start over.
bool StillScene::SameView(const StillView& a, const StillView& b) {
    return std::memcmp(a.viewProjection.Data(), b.viewProjection.Data(), 16 * sizeof(float)) == 0 &&
           a.position.x == b.position.x && a.position.y == b.position.y &&
           a.position.z == b.position.z && a.width == b.width && a.height == b.height &&
           a.brightness == b.brightness &&
           std::memcmp(a.settings, b.settings, sizeof a.settings) == 0;
}

// Leaves frame_, lastView_ and haveView_ alone, so after a call from outside, an unchanged view
// starts settling again on the next Update.
void StillScene::Reset() {
    entries_.clear();
    still_.clear();
    live_.clear();
    viewQuiet_ = 0;
    stillCount_ = 0;
    backdrop_ = false;
}

StillScene::Use StillScene::Update(const std::vector<Renderer*>& renderers, const StillView& view) {
    ++frame_;
    bool sameView = haveView_ && SameView(view, lastView_);
    lastView_ = view;
    haveView_ = true;
    if (!sameView) {
        // Nothing can be reused while the camera moves: no renderer is followed either.
        Reset();
        return Use::None;
    }
    ++viewQuiet_;

    bool stale = false;
    size_t stillSeen = 0;
    for (const Renderer* r : renderers) {
        Look look;
        bool drawable = MakeLook(*r, look);
        Entry& e = entries_[r];
        // A new entry has seen 0, and frame_ is at least 2 here because the first call returns
        // early, so a new renderer never passes as unchanged.
        bool same =
            drawable && e.seen + 1 == frame_ && std::memcmp(&e.look, &look, sizeof look) == 0;
        if (e.still) {
            if (same)
                ++stillSeen;
            else
                stale = true;
        }
        e.look = look;
        e.quiet = same ? e.quiet + 1 : 0;
        e.seen = frame_;
    }
    // A backdrop renderer that is no longer in the list went away (or was switched off).
    if (stillSeen != stillCount_) stale = true;
    if (entries_.size() > renderers.size())
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.seen == frame_ ? std::next(it) : entries_.erase(it);

    live_.clear();
    if (backdrop_ && !stale) {
        // A renderer that settles while the backdrop is in use stays live; it joins only when a
        // later redraw sorts the renderers again.
        for (Renderer* r : renderers)
            if (!entries_[r].still) live_.push_back(r);
        return Use::Reuse;
    }

    backdrop_ = false;
    stillCount_ = 0;
    still_.clear();
    if (viewQuiet_ < kSettleFrames) {
        for (auto& [r, e] : entries_) e.still = false;
        return Use::None;
    }
    for (Renderer* r : renderers) {
        Entry& e = entries_[r];
        // With nothing changing from the first call on, the second call creates the entries with
        // quiet 0 and the twelfth brings them to 10, so that is the earliest Redraw. After a stale
        // backdrop, the changed renderer has quiet 0 and lands in live_.
        e.still = e.quiet >= kSettleFrames;
        (e.still ? still_ : live_).push_back(r);
    }
    if (still_.size() < kMinStill) {
        // The marks must go along with the lists: one left set would count in stillSeen on the
        // next call while stillCount_ is 0.
        for (auto& [r, e] : entries_) e.still = false;
        still_.clear();
        live_.clear();
        return Use::None;
    }
    stillCount_ = still_.size();
    backdrop_ = true;
    return Use::Redraw;
}

}  // namespace lr
