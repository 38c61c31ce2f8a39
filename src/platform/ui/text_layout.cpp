/*
 * Breaks UTF-8 text into lines and gives each glyph a pen position in a box. Build decodes the
 * text into chars_, cuts that into index ranges in lines_, and then has Place turn the ranges into
 * glyphs_, the block size and the end of the first line. The caret queries read those results, so
 * they describe the latest Build and fit single-line text.
 */
#include "platform/ui/text_layout.h"

#include <cmath>

#include "platform/ui/utf8.h"

namespace lr {

namespace {

// Marks "no blank on this line yet"; 0 cannot serve, as it is a valid index.
constexpr size_t kNone = static_cast<size_t>(-1);

bool IsBlank(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

}  // namespace

void TextLayout::Build(const Font& font, std::string_view text, const TextLayoutOptions& options) {
    chars_.clear();
    lines_.clear();
    glyphs_.clear();
    textSize_ = text.size();
    const float px = options.pixelSize;
    for (size_t pos = 0; pos < text.size();) {
        // Taken before decoding, which moves pos past the code point.
        auto offset = static_cast<uint32_t>(pos);
        char32_t cp = DecodeUtf8(text, pos);
        // Dropped, so "\r\n" makes one break. Later byte offsets still refer to the original text.
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        int glyph = cp == '\n' ? 0 : font.GlyphIndex(cp);
        float advance = cp == '\n' ? 0.0f : font.Advance(glyph, px);
        chars_.push_back({cp, glyph, offset, advance});
    }

    // Advance of char i when it follows char i-1 on the same line (kerning included).
    auto step = [&](size_t i, size_t lineFirst) {
        // The first character of a line has no left neighbour to kern with, so its step depends on
        // where the line starts.
        float k = i > lineFirst ? font.Kerning(chars_[i - 1].glyph, chars_[i].glyph, px) : 0.0f;
        return k + chars_[i].advance;
    };
    auto pushLine = [&](size_t first, size_t end) {
        // Trailing blanks do not count towards the width used for alignment.
        float pen = 0, width = 0;
        // width stops at the last visible character, endX includes trailing blanks. With advances
        // of 10 and no kerning, "ab " has width 20 and endX 30, which keeps the caret after a
        // typed space in the right place.
        for (size_t i = first; i < end; ++i) {
            pen += step(i, first);
            if (!IsBlank(chars_[i].codepoint)) width = pen;
        }
        lines_.push_back({first, end, width, pen});
    };

    const bool wrap = options.wrap && options.box.x > 0;
    size_t lineFirst = 0, lastBlank = kNone;
    float pen = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
        char32_t cp = chars_[i].codepoint;
        if (cp == '\n') {
            pushLine(lineFirst, i);
            lineFirst = i + 1;
            pen = 0;
            lastBlank = kNone;
            continue;
        }
        float next = pen + step(i, lineFirst);
        // The test i > lineFirst leaves at least one character on each wrapped line, even in a box
        // narrower than a glyph. Blanks never start a wrap; they may hang over the edge.
        if (wrap && i > lineFirst && !IsBlank(cp) && next > options.box.x + 0.01f) {
            if (lastBlank != kNone) {
                // The blank at the break belongs to neither line, so it gets no glyph.
                pushLine(lineFirst, lastBlank);
                lineFirst = lastBlank + 1;
            } else {
                pushLine(lineFirst, i);
                lineFirst = i;
            }
            // The characters carried over are measured again, because the first of them loses its
            // kerning.
            pen = 0;
            lastBlank = kNone;
            for (size_t j = lineFirst; j < i; ++j) {
                pen += step(j, lineFirst);
                if (IsBlank(chars_[j].codepoint)) lastBlank = j;
            }
            next = pen + step(i, lineFirst);
        }
        pen = next;
        if (IsBlank(cp)) lastBlank = i;
    }
    // Runs even for empty text, so lines_ is never empty and the size minus one in Place cannot
    // wrap around.
    pushLine(lineFirst, chars_.size());
    Place(font, options);
}

void TextLayout::Place(const Font& font, const TextLayoutOptions& options) {
    const float px = options.pixelSize;
    FontMetrics m = font.Metrics(px);
    float lineHeight = m.LineHeight() * options.lineSpacing;
    float blockHeight = (lines_.size() - 1) * lineHeight + (m.ascent - m.descent);
    float top = 0;
    // Goes negative when the block is taller than the box, so the overflow is shared between top
    // and bottom.
    if (options.valign == TextVAlign::Middle) top = (options.box.y - blockHeight) * 0.5f;
    if (options.valign == TextVAlign::Bottom) top = options.box.y - blockHeight;

    float widest = 0;
    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        widest = std::max(widest, line.width);
        float x0 = 0;
        if (options.align == TextAlign::Center) x0 = (options.box.x - line.width) * 0.5f;
        if (options.align == TextAlign::Right) x0 = options.box.x - line.width;
        float baseline = top + m.ascent + l * lineHeight;
        float pen = x0;
        for (size_t i = line.first; i < line.end; ++i) {
            // Must add up the same way as step in Build, or glyphs would drift from the measured
            // width.
            if (i > line.first) pen += font.Kerning(chars_[i - 1].glyph, chars_[i].glyph, px);
            glyphs_.push_back({chars_[i].glyph, pen, baseline, chars_[i].byteOffset});
            pen += chars_[i].advance;
        }
        if (l == 0) lineEndX_ = x0 + line.endX;
    }
    size_ = {widest, blockHeight};
}

float TextLayout::CaretX(size_t byteOffset) const {
    // Glyphs are in byte order, so the first match is the nearest at or after the offset. An
    // offset inside a multi-byte character gives the following glyph.
    for (const LaidGlyph& g : glyphs_)
        if (g.byteOffset >= byteOffset) return g.x;
    return lineEndX_;
}

size_t TextLayout::OffsetNearest(float x) const {
    // Starts from the end of the text, so a point past the last glyph lands there. Ties keep the
    // earlier candidate: with carets at 0, 10 and end 20, x = 15 gives the end.
    size_t best = textSize_;
    float bestDistance = std::fabs(lineEndX_ - x);
    for (const LaidGlyph& g : glyphs_) {
        float d = std::fabs(g.x - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = g.byteOffset;
        }
    }
    return best;
}

}  // namespace lr
