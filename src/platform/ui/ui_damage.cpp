/*
 * Finds the screen areas to redraw by comparing the new mesh with the one kept from the previous
 * call. Find flattens the mesh into a list of triangles, skips those that match at both ends, and
 * adds boxes for the rest to the region. Each call leaves its frame behind as the base for the
 * next.
 */
#include "platform/ui/ui_damage.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/glyph_atlas.h"

namespace lr {

void UiDamage::Describe(const UiMesh& mesh, Frame& out) {
    const std::vector<UiVertex>& vertices = mesh.Vertices();
    out.vertices.assign(vertices.begin(), vertices.end());
    out.looks.clear();
    out.lookOf.assign(vertices.size() / 3, UINT32_MAX);
    for (const UiBatch& b : mesh.Batches()) {
        const Texture* t = b.texture.get();
        const auto look = static_cast<uint32_t>(out.looks.size());
        out.looks.push_back(
            {t, t ? t->Version() : 0, static_cast<uint8_t>(b.fill), b.opaque, t && t->HasPixels(),
             static_cast<uint8_t>(t ? t->filter : TextureFilter::Linear),
             static_cast<uint8_t>(t ? t->wrap : TextureWrap::Repeat), t && t->mipmaps});
        // Whole triangles only: a batch with first 6 and count 7 marks triangles 2 and 3 and drops
        // the odd vertex.
        for (size_t v = b.first; v + 3 <= b.first + b.count && v + 3 <= vertices.size(); v += 3)
            out.lookOf[v / 3] = look;
    }
}

bool UiDamage::SameTriangle(const Frame& a, size_t i, const Frame& b, size_t j) {
    const uint32_t la = a.lookOf[i], lb = b.lookOf[j];
    if ((la == UINT32_MAX) != (lb == UINT32_MAX)) return false;
    // Looks are compared by content, since an added batch shifts the indices of those after it.
    if (la != UINT32_MAX && !(a.looks[la] == b.looks[lb])) return false;
    return std::memcmp(&a.vertices[i * 3], &b.vertices[j * 3], 3 * sizeof(UiVertex)) == 0;
}

void UiDamage::AddTriangles(const Frame& frame, size_t first, size_t count, DamageRegion& region) {
    if (count == 0) return;
    const UiVertex* v = &frame.vertices[first * 3];
    Vec2 lo = v[0].position, hi = lo;
    for (size_t i = 1; i < count * 3; ++i) {
        lo = {std::min(lo.x, v[i].position.x), std::min(lo.y, v[i].position.y)};
        hi = {std::max(hi.x, v[i].position.x), std::max(hi.y, v[i].position.y)};
    }
    // Flips y, which swaps the edges: at height 100, a box from 10 to 30 down becomes 70 to 90 up.
    const auto height = static_cast<float>(region.Height());
    region.AddArea(lo.x, height - hi.y, hi.x, height - lo.y);
}

void UiDamage::Find(const UiMesh& mesh, const GlyphAtlas& atlas, DamageRegion& region) {
    Describe(mesh, now_);
    const size_t before = last_.Triangles(), after = now_.Triangles();
    if (!known_) {
        region.AddWhole();
    } else if (atlas.Size() != atlasSize_ || atlas.Generation() != atlasGeneration_) {
        // Every glyph may read other texels: whatever either frame drew may have changed.
        AddTriangles(last_, 0, before, region);
        AddTriangles(now_, 0, after, region);
    } else {
        size_t head = 0;
        while (head < before && head < after && SameTriangle(last_, head, now_, head)) ++head;
        // Stops short of the head so no triangle counts twice, which would wrap the unsigned
        // subtraction below. Going from three identical triangles to two gives head 2, tail 0 and
        // one old triangle to clear.
        size_t tail = 0;
        while (tail < before - head && tail < after - head &&
               SameTriangle(last_, before - 1 - tail, now_, after - 1 - tail))
            ++tail;
        const size_t oldMiddle = before - head - tail, newMiddle = after - head - tail;
        if (oldMiddle == newMiddle) {
            for (size_t i = head; i < head + newMiddle && !region.Whole(); ++i) {
                if (SameTriangle(last_, i, now_, i)) continue;
                AddTriangles(last_, i, 1, region);
                AddTriangles(now_, i, 1, region);
            }
        } else {
            // Unequal counts leave no pairing by index. The old box covers what must vanish, the
            // new one what must appear.
            AddTriangles(last_, head, oldMiddle, region);
            AddTriangles(now_, head, newMiddle, region);
        }
    }
    known_ = true;
    atlasSize_ = atlas.Size();
    atlasGeneration_ = atlas.Generation();
    // Swapping keeps this frame without copying and hands the older buffers to the next Describe
    // for reuse.
    std::swap(last_, now_);
}

}  // namespace lr
