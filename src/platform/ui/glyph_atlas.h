#pragma once
// One texture's worth of rasterised glyphs (coverage only) plus a white block for solid fills.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/font.h"

namespace lr {

/// Where a glyph sits in the atlas and how to place it.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  ///< atlas pixels; zero size for blank glyphs
    int left = 0, top = 0;  ///< bitmap offset from the pen on the baseline (pixels, y down)
};

/// A square single-channel atlas on the CPU. Glyphs are rasterised at the exact pixel size they
/// are drawn at (one entry per font, glyph, size and outline width) and packed in shelves.
/// The GPU copy is refreshed by whoever draws from the dirty rows and the generation.
class GlyphAtlas {
  public:
    /// Largest atlas side Grow() goes to.
    static constexpr int kMaxSize = 4096;

    explicit GlyphAtlas(int size = 1024);

    int Size() const { return size_; }
    /// Coverage bytes, Size() x Size(), rows top to bottom.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Texture coordinate of a fully covered texel (for solid quads).
    Vec2 WhiteUv() const { return {2.0f / size_, 2.0f / size_}; }

    /// The glyph of `font` (identified by `fontId`) at `pixelSize`, dilated by `outline` pixels
    /// when non-zero; rasterised and packed on first use. nullptr when it does not fit: the
    /// caller may Clear() or Grow() and build its frame again.
    const AtlasGlyph* Get(const Font& font, int fontId, int glyph, int pixelSize, int outline);

    /// Forgets every glyph (the white block stays).
    void Clear();
    /// Doubles the side (clearing the glyphs); false when already at kMaxSize.
    bool Grow();
    /// Changes on Clear() and Grow(): the GPU copy must be replaced whole.
    uint64_t Generation() const { return generation_; }
    /// Rows written since the last call, as [first, end); false when none.
    bool TakeDirtyRows(int& first, int& end);
    /// Number of cached glyphs.
    size_t GlyphCount() const { return glyphs_.size(); }

  private:
    struct Shelf {
        int y, height, x;
    };
    bool Pack(int width, int height, int& x, int& y);
    void Reset();

    int size_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextY_ = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    uint64_t generation_ = 1;
    int dirtyFirst_ = 0, dirtyEnd_ = 0;
    GlyphBitmap scratch_, dilated_;
};

/// Grows `in` by `radius` pixels on every side, coverage spreading over a disc with a soft
/// edge (the outline drawn under a glyph).
void DilateGlyph(const GlyphBitmap& in, int radius, GlyphBitmap& out);

}  // namespace lr
