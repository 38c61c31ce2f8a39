#include "platform/ui/font.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <unordered_map>

// The implementation is compiled here only, with internal linkage, so no other library that
// bundles stb_truetype can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace lr {

struct Font::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    // Kerning of the glyph pairs met so far, in font units: the font's own lookup searches its
    // tables for every pair of every label laid out, each frame.
    std::unordered_map<uint64_t, int> kerning;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return nullptr;
    // Read at the file's size: grown a chunk at a time, the buffer kept up to twice the font.
    const std::streamoff size = file.tellg();
    if (size <= 0) return nullptr;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    auto font = FromBytes(std::move(bytes));
    if (font) font->path_ = path;
    return font;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes) {
    if (bytes.size() < 12) return nullptr;
    int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || static_cast<size_t>(offset) >= bytes.size()) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->impl_->bytes = std::move(bytes);
    if (!stbtt_InitFont(&font->impl_->info, font->impl_->bytes.data(), offset)) return nullptr;
    return font;
}

FontMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
    return {ascent * s, descent * s, gap * s};
}

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) const {
    const uint64_t pair = (uint64_t(uint32_t(left)) << 32) | uint32_t(right);
    auto [it, added] = impl_->kerning.try_emplace(pair, 0);
    if (added) it->second = stbtt_GetGlyphKernAdvance(&impl_->info, left, right);
    const int k = it->second;
    return k ? k * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize) : 0.0f;
}

void Font::Rasterize(int glyph, float pixelSize, GlyphBitmap& out) const {
    float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.left = x0;
    out.top = y0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    if (out.width == 0 || out.height == 0 || stbtt_IsGlyphEmpty(&impl_->info, glyph)) {
        out.width = out.height = 0;
        out.coverage.clear();
        return;
    }
    stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, s, s,
                          glyph);
}

}  // namespace lr
