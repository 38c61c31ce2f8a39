#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lr {

namespace {

constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;

uint64_t Key(int fontId, int glyph, int pixelSize, int outline) {
    return (static_cast<uint64_t>(fontId & 0xff) << 56) |
           (static_cast<uint64_t>(outline & 0xff) << 48) |
           (static_cast<uint64_t>(pixelSize & 0xffff) << 32) | static_cast<uint32_t>(glyph);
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
    for (int sy = 0; sy < in.height; ++sy)
        for (int sx = 0; sx < in.width; ++sx) {
            const float c = in.coverage[size_t(sy) * size_t(in.width) + size_t(sx)];
            if (c == 0) continue;
            uint8_t* at = target + size_t(sy) * size_t(out.width) + size_t(sx);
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
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        std::memset(pixels_.data() + size_t(y) * size_t(size_), 255, kWhiteBlock);
    shelves_.clear();
    glyphs_.clear();
    nextY_ = kWhiteBlock + kPadding;
    ++generation_;
    dirtyFirst_ = 0;
    dirtyEnd_ = size_;
}

void GlyphAtlas::Clear() {
    Reset();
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
                                  int outline) {
    uint64_t key = Key(fontId, glyph, pixelSize, outline);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    font.Rasterize(glyph, static_cast<float>(pixelSize), scratch_);
    const GlyphBitmap* bitmap = &scratch_;
    if (outline > 0 && scratch_.width > 0) {
        DilateGlyph(scratch_, outline, dilated_);
        bitmap = &dilated_;
    }
    AtlasGlyph entry;
    entry.left = bitmap->left;
    entry.top = bitmap->top;
    if (bitmap->width > 0 && bitmap->height > 0) {
        if (!Pack(bitmap->width, bitmap->height, entry.x, entry.y)) return nullptr;
        entry.width = bitmap->width;
        entry.height = bitmap->height;
        for (int row = 0; row < entry.height; ++row)
            std::memcpy(pixels_.data() + size_t(entry.y + row) * size_t(size_) + size_t(entry.x),
                        bitmap->coverage.data() + size_t(row) * size_t(entry.width),
                        size_t(entry.width));
        if (dirtyEnd_ <= dirtyFirst_) {
            dirtyFirst_ = entry.y;
            dirtyEnd_ = entry.y + entry.height;
        } else {
            dirtyFirst_ = std::min(dirtyFirst_, entry.y);
            dirtyEnd_ = std::max(dirtyEnd_, entry.y + entry.height);
        }
    }
    return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace lr
