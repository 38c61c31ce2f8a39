#pragma once
// One texture's worth of rasterised glyphs (fill, outline and shadow coverage).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/font.h"

namespace lr {

/// Where a glyph sits in the atlas and how to place it. The entry holds the glyph grown by its
/// outline and that again moved by its shadow's offset; the fill's own bitmap lies inside it.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  ///< atlas pixels; zero size for blank glyphs
    int left = 0, top = 0;  ///< the entry's offset from the pen on the baseline (pixels, y down)
    /// The fill's bitmap, from the entry's top-left.
    int fillX = 0, fillY = 0, fillWidth = 0, fillHeight = 0;
};

/// A square atlas of four channels on the CPU. Glyphs are rasterised at the exact pixel size
/// they are drawn at (one entry per font, glyph, size, outline width and shadow offset) and
/// packed in shelves. Each texel holds the glyph's fill coverage (red), the coverage of the
/// glyph grown by its outline (green; the fill itself without an outline) and that coverage
/// moved by the shadow's offset (blue), so one quad and one texture read draw a glyph's
/// shadow, outline and fill. The GPU copy is refreshed by whoever draws from the dirty rows and
/// the generation.
class GlyphAtlas {
  public:
    /// Largest atlas side Grow() goes to.
    static constexpr int kMaxSize = 4096;
    /// Bytes per texel: fill, outline and shadow coverage, and a fourth left clear (four-byte
    /// texels upload without repacking).
    static constexpr int kChannels = 4;
    /// Largest shadow offset kept, in pixels either way.
    static constexpr int kMaxShadow = 64;

    /// Starts small: at 720x1280 every screen's glyphs fit in 512 x 512 (1 MB here, twice that
    /// on the GPU); a larger screen's first overflow doubles it (see Grow()).
    explicit GlyphAtlas(int size = 512);

    int Size() const { return size_; }
    /// Coverage bytes, Size() x Size() texels of kChannels, rows top to bottom.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    /// The glyph of `font` (identified by `fontId`) at `pixelSize`, dilated by `outline` pixels
    /// when non-zero, with its shadow `shadowX`, `shadowY` pixels away (both zero: none);
    /// rasterised and packed on first use. nullptr when it does not fit: the caller may Clear()
    /// or Grow() and build its frame again.
    const AtlasGlyph* Get(const Font& font, int fontId, int glyph, int pixelSize, int outline,
                          int shadowX = 0, int shadowY = 0);

    /// Glyphs handed out from now on count as used in `frame`.
    void SetFrame(int64_t frame) { frame_ = frame; }
    /// Packs the glyphs used since frame `usedSince` again from an empty atlas, copying their
    /// pixels (none is rasterised again), and forgets the others. The GPU copy must be replaced
    /// whole. Returns the number of glyphs kept.
    size_t Compact(int64_t usedSince);
    /// Forgets every glyph.
    void Clear();
    /// Doubles the side (clearing the glyphs); false when already at kMaxSize.
    bool Grow();
    /// Changes on Clear() and Grow(): the GPU copy must be replaced whole.
    uint64_t Generation() const { return generation_; }
    /// Rows written since the last call, as [first, end); false when none.
    bool TakeDirtyRows(int& first, int& end);
    /// True when rows were written since the last TakeDirtyRows (the GPU copy is behind).
    bool HasDirtyRows() const { return dirtyEnd_ > dirtyFirst_; }
    /// Number of cached glyphs.
    size_t GlyphCount() const { return glyphs_.size(); }
    /// Glyphs rasterised since the atlas was made (Compact copies, it does not rasterise).
    uint64_t RasterisedCount() const { return rasterised_; }
    /// True when the outline or shadow coverage of `outlined`, its entry's top-left `dx`, `dy`
    /// pixels from that of `filled`, noticeably covers a pixel of `filled`'s fill.
    bool OutlineMeetsFill(const AtlasGlyph& outlined, int dx, int dy,
                          const AtlasGlyph& filled) const;

  private:
    struct Shelf {
        int y, height, x;
    };
    bool Pack(int width, int height, int& x, int& y);
    void Reset();
    uint8_t* Texel(int x, int y) {
        return pixels_.data() + (size_t(y) * size_t(size_) + size_t(x)) * kChannels;
    }
    const uint8_t* Texel(int x, int y) const {
        return pixels_.data() + (size_t(y) * size_t(size_) + size_t(x)) * kChannels;
    }

    int size_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextY_ = 0;
    struct Cached {
        AtlasGlyph glyph;
        int64_t lastUsed;
    };
    std::unordered_map<uint64_t, Cached> glyphs_;
    int64_t frame_ = 0;
    uint64_t generation_ = 1;
    uint64_t rasterised_ = 0;
    int dirtyFirst_ = 0, dirtyEnd_ = 0;
    GlyphBitmap scratch_, dilated_;
};

/// Grows `in` by `radius` pixels on every side, coverage spreading over a disc with a soft
/// edge (the outline drawn under a glyph).
void DilateGlyph(const GlyphBitmap& in, int radius, GlyphBitmap& out);

}  // namespace lr
