#pragma once
// Line breaking and alignment of UTF-8 text in a box, in pixels.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/font.h"

namespace lr {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

/// How to lay text out. Sizes in pixels.
struct TextLayoutOptions {
    float pixelSize = 16;
    /// The box the text is aligned in (width, height); text may overflow it.
    Vec2 box{0, 0};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    /// Break lines at spaces (or inside a word longer than the box) to stay within the width.
    bool wrap = false;
    /// Multiplies the font's baseline-to-baseline distance.
    float lineSpacing = 1;
};

/// One placed glyph: the pen position on its baseline relative to the box's top-left
/// (x right, y down), in pixels.
struct LaidGlyph {
    int glyph = 0;
    float x = 0;
    float baseline = 0;
    uint32_t byteOffset = 0;  ///< where the glyph's code point starts in the text
};

/// Lays out text with one font; reused across frames without allocating once warm.
class TextLayout {
  public:
    /// Lays out `text` ("\n" breaks lines). Glyphs of blank code points are kept (they carry
    /// caret positions) and draw nothing.
    void Build(const Font& font, std::string_view text, const TextLayoutOptions& options);

    const std::vector<LaidGlyph>& Glyphs() const { return glyphs_; }
    /// Width of the widest line and height of the block (first ascent to last descent).
    Vec2 Size() const { return size_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    /// Pen x (pixels from the box's left) of the caret before the code point starting at
    /// `byteOffset` on a single-line layout; the end of the line past the last glyph.
    float CaretX(size_t byteOffset) const;
    /// The byte offset whose caret position is nearest to `x` on a single-line layout.
    size_t OffsetNearest(float x) const;

  private:
    struct Char {
        char32_t codepoint;
        int glyph;
        uint32_t byteOffset;
        float advance;
    };
    struct Line {
        size_t first, end;  // chars [first, end)
        float width;
        float endX;  // pen x after the last char before alignment
    };
    void Place(const Font& font, const TextLayoutOptions& options);

    std::vector<Char> chars_;
    std::vector<Line> lines_;
    std::vector<LaidGlyph> glyphs_;
    Vec2 size_;
    float lineEndX_ = 0;
    size_t textSize_ = 0;
};

}  // namespace lr
