#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lr {

namespace {

constexpr int kPadding = 1;

uint64_t Key(int fontId, int glyph, int pixelSize, int outline, int shadowX, int shadowY) {
    return (static_cast<uint64_t>(fontId & 0xff) << 56) |
           (static_cast<uint64_t>(outline & 0xff) << 48) |
           (static_cast<uint64_t>(pixelSize & 0xffff) << 32) |
           (static_cast<uint64_t>(shadowX & 0xff) << 24) |
           (static_cast<uint64_t>(shadowY & 0xff) << 16) | static_cast<uint16_t>(glyph);
}

}  // namespace

void DilateGlyph(const GlyphBitmap& in, int radius, GlyphBitmap& out) {
    radius = std::clamp(radius, 0, 16);
    out.width = in.width + 2 * radius;
    out.height = in.height + 2 * radius;
    out.left = in.left - radius;
    out.top = in.top - radius;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    if (in.width == 0 || in.height == 0) return;
    // Each covered source pixel spreads over a disc of offsets, weighted at the disc's edge.
    // Spreading from the covered pixels (rather than gathering at every output pixel) skips
    // the empty ones; rounding each weighted value before taking the maximum gives the same
    // bytes as rounding the maximum.
    struct Tap {
        int offset;  // into out.coverage, from the source pixel's own place there
        float weight;
    };
    Tap taps[(2 * 17 + 1) * (2 * 17 + 1)];
    int tapCount = 0;
    const int r = radius;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
        for (int dx = -r - 1; dx <= r + 1; ++dx) {
            float w = Clamp01(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
            // The source pixel sits at (sx + r, sy + r) in out; it reaches (r - dx, r - dy)
            // further on, inside out as |dx|, |dy| <= r wherever the weight is above zero.
            if (w > 0) taps[tapCount++] = {(r - dy) * out.width + (r - dx), w};
        }
    uint8_t* target = out.coverage.data();
    auto source = [&](int x, int y) -> uint8_t {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height) return 0;
        return in.coverage[size_t(y) * size_t(in.width) + size_t(x)];
    };
    for (int sy = 0; sy < in.height; ++sy)
        for (int sx = 0; sx < in.width; ++sx) {
            const uint8_t own = source(sx, sy);
            if (own == 0) continue;
            uint8_t* at = target + size_t(sy) * size_t(out.width) + size_t(sx);
            // A pixel whose four neighbours are covered at least as much adds nothing but its
            // own place: every other offset is as near to one of them, and the weights fall
            // with distance. Only the glyph's edges spread (a big glyph's inside is most of it).
            if (r > 0 && source(sx - 1, sy) >= own && source(sx + 1, sy) >= own &&
                source(sx, sy - 1) >= own && source(sx, sy + 1) >= own) {
                uint8_t& self = at[r * out.width + r];
                if (own > self) self = own;
                continue;
            }
            const float c = own;
            for (int t = 0; t < tapCount; ++t) {
                auto v = uint8_t(c * taps[t].weight + 0.5f);
                if (v > at[taps[t].offset]) at[taps[t].offset] = v;
            }
        }
}

GlyphAtlas::GlyphAtlas(int size) : size_(std::clamp(size, 64, kMaxSize)) {
    Reset();
}

void GlyphAtlas::Reset() {
    pixels_.assign(size_t(size_) * size_t(size_) * kChannels, 0);
    shelves_.clear();
    glyphs_.clear();
    nextY_ = kPadding;
    ++generation_;
    dirtyFirst_ = 0;
    dirtyEnd_ = size_;
}

void GlyphAtlas::Clear() {
    Reset();
}

size_t GlyphAtlas::Compact(int64_t usedSince) {
    std::vector<std::pair<uint64_t, Cached>> kept;
    for (const auto& [key, cached] : glyphs_)
        if (cached.lastUsed >= usedSince) kept.emplace_back(key, cached);
    // Tallest first, so shelves are opened in falling heights and fill up.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.second.glyph.height > b.second.glyph.height;
    });
    std::vector<uint8_t> before = std::move(pixels_);
    Reset();
    const size_t rowBytes = size_t(size_) * kChannels;
    for (auto& [key, cached] : kept) {
        AtlasGlyph& g = cached.glyph;
        if (g.width > 0) {
            int x = 0, y = 0;
            if (!Pack(g.width, g.height, x, y)) continue;
            for (int row = 0; row < g.height; ++row)
                std::memcpy(Texel(x, y + row),
                            before.data() + size_t(g.y + row) * rowBytes + size_t(g.x) * kChannels,
                            size_t(g.width) * kChannels);
            g.x = x;
            g.y = y;
        }
        glyphs_.emplace(key, cached);
    }
    return glyphs_.size();
}

bool GlyphAtlas::Grow() {
    if (size_ >= kMaxSize) return false;
    size_ *= 2;
    Reset();
    return true;
}

bool GlyphAtlas::TakeDirtyRows(int& first, int& end) {
    if (dirtyEnd_ <= dirtyFirst_) return false;
    first = dirtyFirst_;
    end = dirtyEnd_;
    dirtyFirst_ = dirtyEnd_ = 0;
    return true;
}

bool GlyphAtlas::Pack(int width, int height, int& x, int& y) {
    int w = width + kPadding, h = height + kPadding;
    if (w > size_ || h > size_) return false;
    // Best-fitting shelf that is not much taller than the glyph, so sizes do not mix badly.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w <= size_ &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (nextY_ + h > size_) return false;
        shelves_.push_back({nextY_, h, 0});
        nextY_ += h;
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

const AtlasGlyph* GlyphAtlas::Get(const Font& font, int fontId, int glyph, int pixelSize,
                                  int outline, int shadowX, int shadowY) {
    shadowX = std::clamp(shadowX, -kMaxShadow, kMaxShadow);
    shadowY = std::clamp(shadowY, -kMaxShadow, kMaxShadow);
    uint64_t key = Key(fontId, glyph, pixelSize, outline, shadowX, shadowY);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.glyph;
    }

    font.Rasterize(glyph, static_cast<float>(pixelSize), scratch_);
    ++rasterised_;
    const GlyphBitmap& fill = scratch_;
    const GlyphBitmap* grown = &scratch_;
    if (outline > 0 && scratch_.width > 0) {
        DilateGlyph(scratch_, outline, dilated_);
        grown = &dilated_;
    }
    // The grown glyph and its shadow side by side in one box.
    const int gx = std::max(0, -shadowX), gy = std::max(0, -shadowY);
    AtlasGlyph entry;
    entry.left = grown->left - gx;
    entry.top = grown->top - gy;
    entry.fillX = gx + fill.left - grown->left;
    entry.fillY = gy + fill.top - grown->top;
    entry.fillWidth = fill.width;
    entry.fillHeight = fill.height;
    if (grown->width > 0 && grown->height > 0) {
        const int width = grown->width + std::abs(shadowX),
                  height = grown->height + std::abs(shadowY);
        if (!Pack(width, height, entry.x, entry.y)) return nullptr;
        entry.width = width;
        entry.height = height;
        // The packed area is still empty: each channel writes only where its bitmap lies.
        auto put = [&](const GlyphBitmap& bitmap, int x, int y, int channel) {
            for (int row = 0; row < bitmap.height; ++row) {
                uint8_t* texel = Texel(entry.x + x, entry.y + y + row) + channel;
                const uint8_t* from = bitmap.coverage.data() + size_t(row) * size_t(bitmap.width);
                for (int col = 0; col < bitmap.width; ++col, texel += kChannels) *texel = from[col];
            }
        };
        put(fill, entry.fillX, entry.fillY, 0);
        put(*grown, gx, gy, 1);
        if (shadowX != 0 || shadowY != 0) put(*grown, gx + shadowX, gy + shadowY, 2);
        if (dirtyEnd_ <= dirtyFirst_) {
            dirtyFirst_ = entry.y;
            dirtyEnd_ = entry.y + entry.height;
        } else {
            dirtyFirst_ = std::min(dirtyFirst_, entry.y);
            dirtyEnd_ = std::max(dirtyEnd_, entry.y + entry.height);
        }
    }
    return &glyphs_.emplace(key, Cached{entry, frame_}).first->second.glyph;
}

bool GlyphAtlas::OutlineMeetsFill(const AtlasGlyph& outlined, int dx, int dy,
                                  const AtlasGlyph& filled) const {
    // The overlap of the outlined entry with the filled one's fill, in the filled entry's
    // pixels. Coverage products under about 1.5% change a pixel by a few levels at most.
    constexpr int kNoticeable = 255 * 4;
    const int x0 = std::max(filled.fillX, dx),
              x1 = std::min(filled.fillX + filled.fillWidth, dx + outlined.width);
    const int y0 = std::max(filled.fillY, dy),
              y1 = std::min(filled.fillY + filled.fillHeight, dy + outlined.height);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* fill = Texel(filled.x + x0, filled.y + y);
        const uint8_t* over = Texel(outlined.x + x0 - dx, outlined.y + y - dy);
        for (int x = x0; x < x1; ++x, fill += kChannels, over += kChannels)
            if (fill[0] * std::max(over[1], over[2]) > kNoticeable) return true;
    }
    return false;
}

}  // namespace lr
