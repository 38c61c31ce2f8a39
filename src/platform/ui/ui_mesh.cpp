#include "platform/ui/ui_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lr {

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
    UiVertex r = a;
    r.position = a.position + (b.position - a.position) * t;
    r.uv = a.uv + (b.uv - a.uv) * t;
    r.shapeOffset = a.shapeOffset + (b.shapeOffset - a.shapeOffset) * t;
    return r;
}

// Keeps the part of the polygon where sign * (axis coordinate - limit) >= 0.
int ClipAxis(const UiVertex* in, int n, UiVertex* out, int capacity, bool y, float limit,
             float sign) {
    int m = 0;
    auto side = [&](const UiVertex& v) {
        return sign * ((y ? v.position.y : v.position.x) - limit);
    };
    for (int i = 0; i < n; ++i) {
        const UiVertex& a = in[i];
        const UiVertex& b = in[(i + 1) % n];
        float da = side(a), db = side(b);
        if (da >= 0 && m < capacity) out[m++] = a;
        if ((da >= 0) != (db >= 0) && m < capacity) out[m++] = Mix(a, b, da / (da - db));
    }
    return m;
}

// How far in from an upright rounded shape's straight edges, in its local units, the mask can
// be less than whole: pixels with their centre half a pixel or more inside are wholly covered;
// where the edges lie on whole pixels no pixel centre is nearer than that.
float EdgeInset(const UiShapeStyle& style, float scale) {
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    const Vec2 a = style.toScreen.Apply(style.shape.min), b = style.toScreen.Apply(style.shape.max);
    if (whole(a.x) && whole(a.y) && whole(b.x) && whole(b.y)) return 0;
    return 0.5f / scale;
}

UiPolygon Keep(UiPolygon p, Vec2 normal, float offset) {
    p.Clip(normal, offset);
    return p;
}

// Cuts `polygon`, inside a shape `s` with corners of radius `r` (local units), into the parts
// where the rounded mask is whole, handed to `add` with false, and the rest, its rim (the four
// r x r corners and strips `inset` wide along the straight edges), with true. The mask is whole
// where a pixel centre is at least half a pixel inside the rounded outline.
template <class Add>
void AddRoundedPieces(const UiPolygon& polygon, Rect s, float r, float inset, Add&& add) {
    inset = std::min(inset, r);
    const float left = s.min.x + r, right = s.max.x - r;
    const float bottom = s.min.y + r, top = s.max.y - r;
    UiPolygon whole[3], rim[8];
    int wholeCount = 0, rimCount = 0;
    // The middle column, between the corners: whole but for strips along the top and bottom.
    if (left < right) {
        UiPolygon middle = Keep(Keep(polygon, {1, 0}, left), {-1, 0}, -right);
        if (inset > 0) {
            whole[wholeCount++] =
                Keep(Keep(middle, {0, 1}, s.min.y + inset), {0, -1}, -(s.max.y - inset));
            rim[rimCount++] = Keep(middle, {0, -1}, -(s.min.y + inset));
            rim[rimCount++] = Keep(middle, {0, 1}, s.max.y - inset);
        } else {
            whole[wholeCount++] = middle;
        }
    }
    // Each end: its two corners, and between them a part whole but for a strip at the side.
    for (int side = 0; side < 2; ++side) {
        UiPolygon end = side == 0 ? Keep(polygon, {-1, 0}, -left) : Keep(polygon, {1, 0}, right);
        if (end.count < 3) continue;
        rim[rimCount++] = Keep(end, {0, -1}, -bottom);
        rim[rimCount++] = Keep(end, {0, 1}, top);
        if (bottom >= top) continue;
        UiPolygon between = Keep(Keep(end, {0, 1}, bottom), {0, -1}, -top);
        if (inset <= 0) {
            whole[wholeCount++] = between;
            continue;
        }
        const float edge = side == 0 ? s.min.x + inset : s.max.x - inset;
        const Vec2 inward = side == 0 ? Vec2{1, 0} : Vec2{-1, 0};
        whole[wholeCount++] = Keep(between, inward, inward.x * edge);
        rim[rimCount++] = Keep(between, inward * -1.0f, -inward.x * edge);
    }
    // The parts do not overlap, so their order is free: whole parts first.
    for (int i = 0; i < wholeCount; ++i) add(whole[i], false);
    for (int i = 0; i < rimCount; ++i) add(rim[i], true);
}

// True when every point of the polygon lies on whole pixels: such glyph quads and pictures
// usually sample texel for pixel, and batches keep them apart from those that filter.
bool OnWholePixels(const UiVertex* v, int n) {
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    for (int i = 0; i < n; ++i)
        if (!whole(v[i].position.x) || !whole(v[i].position.y)) return false;
    return true;
}

// True when the four corners of `v` are the corners of their bounding box.
bool IsUpright(const UiVertex* v, const Rect& box) {
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = v[i].position;
        if ((p.x != box.min.x && p.x != box.max.x) || (p.y != box.min.y && p.y != box.max.y))
            return false;
    }
    // Two corners on each side: no corner repeated.
    return v[0].position.x != v[2].position.x && v[0].position.y != v[2].position.y &&
           v[1].position.x != v[3].position.x && v[1].position.y != v[3].position.y;
}

// Whether every pixel centre of row `row` (y = row + 0.5) lies strictly inside one of `rects`.
bool RowCovered(const std::vector<Rect>& rects, int row, int width, std::vector<Rect>& spans) {
    // Kept clear of the edges by more than the rasteriser's snapping of vertices moves them.
    constexpr float kMargin = 1.0f / 64;
    const float y = static_cast<float>(row) + 0.5f;
    spans.clear();
    for (const Rect& r : rects)
        if (r.min.y + kMargin < y && y < r.max.y - kMargin)
            spans.push_back({{r.min.x + kMargin, r.min.y}, {r.max.x - kMargin, r.max.y}});
    std::sort(spans.begin(), spans.end(),
              [](const Rect& a, const Rect& b) { return a.min.x < b.min.x; });
    // The first pixel centre not yet covered; a span covers the centres strictly inside it.
    int next = 0;
    for (const Rect& r : spans) {
        if (next >= width) break;
        if (!(r.min.x < static_cast<float>(next) + 0.5f)) return false;
        // The centres before `end` lie left of max.x.
        const int end = static_cast<int>(std::ceil(r.max.x - 0.5f));
        next = std::max(next, end);
    }
    return next >= width;
}

}  // namespace

EdgeRows CoveredEdgeRows(const std::vector<Rect>& rects, int width, int height) {
    EdgeRows rows;
    std::vector<Rect> spans;
    while (rows.top < height && RowCovered(rects, rows.top, width, spans)) ++rows.top;
    while (rows.top + rows.bottom < height &&
           RowCovered(rects, height - 1 - rows.bottom, width, spans))
        ++rows.bottom;
    return rows;
}

UiPolygon UiPolygon::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
    UiPolygon p;
    p.points[0] = {{min.x, max.y}, {uvMin.x, uvMin.y}};
    p.points[1] = {{max.x, max.y}, {uvMax.x, uvMin.y}};
    p.points[2] = {{max.x, min.y}, {uvMax.x, uvMax.y}};
    p.points[3] = {{min.x, min.y}, {uvMin.x, uvMax.y}};
    p.count = 4;
    return p;
}

void UiPolygon::Clip(Vec2 normal, float offset) {
    if (count == 0) return;
    UiPoint out[kCapacity];
    int n = 0;
    auto side = [&](const UiPoint& p) { return normal.x * p.pos.x + normal.y * p.pos.y - offset; };
    for (int i = 0; i < count; ++i) {
        const UiPoint& a = points[i];
        const UiPoint& b = points[(i + 1) % count];
        float da = side(a), db = side(b);
        if (da >= 0 && n < kCapacity) out[n++] = a;
        if ((da >= 0) != (db >= 0) && n < kCapacity) {
            float t = da / (da - db);
            UiPoint p{a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t};
            // On a line along an axis the cut lands on it exactly, so the pieces of one shape
            // cut there share their edge to the last bit.
            if (normal.y == 0 && (normal.x == 1 || normal.x == -1)) p.pos.x = offset * normal.x;
            if (normal.x == 0 && (normal.y == 1 || normal.y == -1)) p.pos.y = offset * normal.y;
            out[n++] = p;
        }
    }
    for (int i = 0; i < n; ++i) points[i] = out[i];
    count = n;
}

void UiMesh::Clear() {
    opaqueRects_.clear();
    vertices_.clear();
    batches_.clear();
    // The runs keep their storage, not their pictures.
    for (size_t i = 0; i < runCount_; ++i) runs_[i].batch.texture.reset();
    runCount_ = 0;
    assembled_ = true;
    current_.reset();
    fill_ = UiFill::Flat;
    clipped_ = false;
}

void UiMesh::SetTexture(const TextureRef& texture) {
    current_ = texture;
    fill_ = texture ? UiFill::Picture : UiFill::Flat;
}

void UiMesh::SetClip(const Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void UiMesh::AddVertices(UiVertex* v, int n, bool opaque, bool rim) {
    constexpr int kMax = UiPolygon::kCapacity + 8;
    UiVertex a[kMax], b[kMax];
    const UiVertex* poly = v;
    if (clipped_) {
        // Cutting on the CPU keeps the UI in one draw without scissor state.
        n = ClipAxis(v, n, a, kMax, false, clip_.min.x, 1);
        n = ClipAxis(a, n, b, kMax, false, clip_.max.x, -1);
        n = ClipAxis(b, n, a, kMax, true, clip_.min.y, 1);
        n = ClipAxis(a, n, b, kMax, true, clip_.max.y, -1);
        poly = b;
    }
    if (n < 3) return;
    Rect box{poly[0].position, poly[0].position};
    for (int i = 1; i < n; ++i) {
        box.min = {std::min(box.min.x, poly[i].position.x),
                   std::min(box.min.y, poly[i].position.y)};
        box.max = {std::max(box.max.x, poly[i].position.x),
                   std::max(box.max.y, poly[i].position.y)};
    }
    UiFill fill = fill_;
    if (rim) fill = fill_ == UiFill::Picture ? UiFill::RoundedPicture : UiFill::Rounded;
    opaque = opaque && fill == UiFill::Flat;
    if (opaque && n == 4 && IsUpright(poly, box)) opaqueRects_.push_back(box);
    Run& run = RunFor(fill == UiFill::Rounded ? TextureRef() : current_, fill, opaque,
                      OnWholePixels(poly, n), box);
    for (int i = 2; i < n; ++i) {
        run.vertices.push_back(poly[0]);
        run.vertices.push_back(poly[i - 1]);
        run.vertices.push_back(poly[i]);
    }
}

UiMesh::Run& UiMesh::RunFor(const TextureRef& texture, UiFill fill, bool opaque, bool wholePixels,
                            const Rect& box) {
    assembled_ = false;
    // The latest run of this kind takes the triangles, unless a later run draws where they go:
    // what overlaps must keep the order it was added in, what lies apart may be drawn earlier.
    for (size_t i = runCount_; i-- > 0;) {
        Run& r = runs_[i];
        if (r.batch.texture == texture && r.batch.fill == fill && r.batch.opaque == opaque &&
            r.wholePixels == wholePixels) {
            r.bounds = {{std::min(r.bounds.min.x, box.min.x), std::min(r.bounds.min.y, box.min.y)},
                        {std::max(r.bounds.max.x, box.max.x), std::max(r.bounds.max.y, box.max.y)}};
            return r;
        }
        if (r.bounds.min.x < box.max.x && box.min.x < r.bounds.max.x &&
            r.bounds.min.y < box.max.y && box.min.y < r.bounds.max.y)
            break;
    }
    if (runCount_ == runs_.size()) runs_.emplace_back();
    Run& r = runs_[runCount_++];
    r.batch = {texture, 0, 0, fill, opaque};
    r.wholePixels = wholePixels;
    r.bounds = box;
    r.vertices.clear();
    return r;
}

void UiMesh::Assemble() const {
    if (assembled_) return;
    assembled_ = true;
    vertices_.clear();
    batches_.clear();
    for (size_t i = 0; i < runCount_; ++i) {
        const Run& r = runs_[i];
        UiBatch batch = r.batch;
        batch.first = vertices_.size();
        batch.count = r.vertices.size();
        vertices_.insert(vertices_.end(), r.vertices.begin(), r.vertices.end());
        batches_.push_back(std::move(batch));
    }
}

void UiMesh::AddPolygon(const UiPolygon& polygon, const UiShapeStyle& style) {
    if (polygon.count < 3) return;
    const uint8_t color[4] = {ToByte(style.color.r), ToByte(style.color.g), ToByte(style.color.b),
                              ToByte(style.color.a)};
    if (color[3] == 0) return;
    float scale = style.toScreen.UniformScale();
    Vec2 centre = style.shape.Center();
    Vec2 half = style.shape.Size() * (0.5f * scale);
    float radius = std::min(style.cornerRadius * scale, std::min(half.x, half.y));
    auto add = [&](const UiPolygon& piece, bool rim) {
        if (piece.count < 3) return;
        UiVertex vertices[UiPolygon::kCapacity + 8];
        for (int i = 0; i < piece.count; ++i) {
            const UiPoint& p = piece.points[i];
            UiVertex& v = vertices[i];
            v.position = style.toScreen.Apply(p.pos);
            v.uv = p.uv;
            for (int k = 0; k < 4; ++k) v.color[k] = color[k];
            v.shapeOffset = (p.pos - centre) * scale;
            v.shapeHalfSize = half;
            v.shapeRadius = radius > 0 ? radius : 0;
        }
        AddVertices(vertices, piece.count, color[3] == 255 && !rim, rim);
    };
    if (radius <= 0 || (fill_ != UiFill::Flat && fill_ != UiFill::Picture)) {
        add(polygon, false);
        return;
    }
    // Turned shapes are drawn whole through the mask: their pieces' edges would cross pixels
    // at a slant, where the rasteriser's rule could give a pixel of a seam to both pieces or
    // to neither.
    if (!style.toScreen.IsAxisAligned()) {
        add(polygon, true);
        return;
    }
    AddRoundedPieces(polygon, style.shape, radius / scale, EdgeInset(style, scale), add);
}

void UiMesh::AddScreenQuad(Vec2 p00, Vec2 p10, Vec2 p11, Vec2 p01, Vec2 uv0, Vec2 uv1,
                           Color color) {
    UiVertex v{};
    v.color[0] = ToByte(color.r);
    v.color[1] = ToByte(color.g);
    v.color[2] = ToByte(color.b);
    v.color[3] = ToByte(color.a);
    if (v.color[3] == 0) return;
    auto at = [&](Vec2 p, Vec2 uv) {
        UiVertex r = v;
        r.position = p;
        r.uv = uv;
        return r;
    };
    UiVertex quad[UiPolygon::kCapacity + 8] = {at(p00, uv0), at(p10, {uv1.x, uv0.y}), at(p11, uv1),
                                               at(p01, {uv0.x, uv1.y})};
    AddVertices(quad, 4, v.color[3] == 255);
}

void UiMesh::AddGlyphQuad(const UiGlyphQuad& q) {
    UiVertex v{};
    auto bytes = [](Color c, uint8_t* out) {
        out[0] = ToByte(c.r);
        out[1] = ToByte(c.g);
        out[2] = ToByte(c.b);
        out[3] = ToByte(c.a);
    };
    bytes(q.fill, v.color);
    bytes(q.outline, v.outlineColor);
    bytes(q.shadow, v.shadowColor);
    if (v.color[3] == 0 && v.outlineColor[3] == 0 && v.shadowColor[3] == 0) return;
    auto at = [&](Vec2 p, Vec2 uv) {
        UiVertex r = v;
        r.position = p;
        r.uv = uv;
        return r;
    };
    UiVertex quad[UiPolygon::kCapacity + 8] = {
        at(q.corners[0], q.uv0), at(q.corners[1], {q.uv1.x, q.uv0.y}), at(q.corners[2], q.uv1),
        at(q.corners[3], {q.uv0.x, q.uv1.y})};
    TextureRef texture = std::exchange(current_, TextureRef());
    UiFill fill = std::exchange(
        fill_, v.outlineColor[3] > 0 || v.shadowColor[3] > 0 ? UiFill::Composed : UiFill::Coverage);
    AddVertices(quad, 4);
    current_ = std::move(texture);
    fill_ = fill;
}

UiTexelMapping MeasureTexelMapping(const UiMesh& mesh, const UiBatch& batch, Vec2 texels) {
    UiTexelMapping m;
    const std::vector<UiVertex>& v = mesh.Vertices();
    const size_t end = std::min(batch.first + batch.count, v.size());
    constexpr float kTolerance = 1e-3f;
    for (size_t i = batch.first; i + 2 < end; i += 3) {
        // The triangle's affine map from screen pixels to texels: T = J * P + c.
        const Vec2 p0 = v[i].position, e1 = v[i + 1].position - p0, e2 = v[i + 2].position - p0;
        const float det = e1.x * e2.y - e2.x * e1.y;
        if (std::fabs(det) < 1e-6f) continue;
        auto texel = [&](const UiVertex& u) { return Vec2{u.uv.x * texels.x, u.uv.y * texels.y}; };
        const Vec2 t0 = texel(v[i]), t1 = texel(v[i + 1]) - t0, t2 = texel(v[i + 2]) - t0;
        // Columns of J: texels per pixel along screen x and along screen y.
        const Vec2 dx{(t1.x * e2.y - t2.x * e1.y) / det, (t1.y * e2.y - t2.y * e1.y) / det};
        const Vec2 dy{(t2.x * e1.x - t1.x * e2.x) / det, (t2.y * e1.x - t1.y * e2.x) / det};
        m.largestStep = std::max({m.largestStep, std::hypot(dx.x, dx.y), std::hypot(dy.x, dy.y)});
        if (!m.pixelExact) continue;
        const Vec2 c{t0.x - (dx.x * p0.x + dy.x * p0.y), t0.y - (dx.y * p0.x + dy.y * p0.y)};
        auto whole = [&](float f) { return std::fabs(f - std::round(f)) < kTolerance; };
        m.pixelExact = std::fabs(dx.x - 1) < kTolerance && std::fabs(dx.y) < kTolerance &&
                       std::fabs(dy.x) < kTolerance && std::fabs(dy.y - 1) < kTolerance &&
                       whole(c.x) && whole(c.y);
    }
    return m;
}

double UiMesh::CoveredArea() const {
    Assemble();
    double area = 0;
    for (size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        Vec2 a = vertices_[i].position, b = vertices_[i + 1].position,
             c = vertices_[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return area;
}

}  // namespace lr
