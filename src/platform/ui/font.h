#pragma once
// A TrueType font: metrics and glyph coverage bitmaps, through stb_truetype.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lr {

/// Vertical metrics of a font at one pixel size, in pixels (y up: descent is negative).
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    /// Baseline-to-baseline distance.
    float LineHeight() const { return ascent - descent + lineGap; }
};

/// A glyph's coverage (0 = empty, 255 = full) and where it sits relative to the pen.
struct GlyphBitmap {
    int width = 0, height = 0;
    /// Offset of the bitmap's top-left pixel from the pen position on the baseline, in pixels
    /// with y down (top is usually negative).
    int left = 0, top = 0;
    std::vector<uint8_t> coverage;  ///< width * height bytes, rows top to bottom
};

/// One loaded TrueType font. Immutable after loading; any thread may read it.
/// Sizes are em sizes in pixels (what a CSS font size means).
class Font {
  public:
    /// Loads the font file at `path`. Returns nullptr when the file cannot be read or is not a
    /// usable TrueType font; logs nothing (the caller decides what to say).
    static std::unique_ptr<Font> Load(const std::string& path);
    /// A font from the bytes of a TTF file; nullptr when they are not a usable font.
    static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The file the font came from ("" for bytes).
    const std::string& Path() const { return path_; }

    FontMetrics Metrics(float pixelSize) const;
    /// The glyph for `codepoint`; 0 is the font's missing-glyph box.
    int GlyphIndex(char32_t codepoint) const;
    /// Horizontal pen advance of `glyph`, in pixels.
    float Advance(int glyph, float pixelSize) const;
    /// Kerning adjustment between two glyphs, in pixels (usually negative or zero). Remembers
    /// each pair it was asked for: call it from one thread at a time (the UI's).
    float Kerning(int left, int right, float pixelSize) const;
    /// Rasterises `glyph` at `pixelSize` (anti-aliased) into `out`. Blank glyphs (space) give
    /// an empty bitmap.
    void Rasterize(int glyph, float pixelSize, GlyphBitmap& out) const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace lr
