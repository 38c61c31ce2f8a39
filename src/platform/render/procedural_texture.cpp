/*
 * Paints textures on the CPU by asking a small function for the colour of every pixel. The texture
 * builders describe a pattern as a lambda and hand it to Generate, which fixes the size, converts
 * the colours to bytes and wraps the image in a shared texture. The lambdas capture by reference,
 * which holds because Generate has finished calling them before it returns. The noise is a pure
 * function of position and seed, with no state kept between calls.
 */
#include "platform/render/procedural_texture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace lr {
namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Wraps the lattice point before hashing, so column `period` equals column 0 and the noise tiles.
// The second modulo handles negatives: with period 8, -1 gives -1 + 8 = 7.
float Lattice(int x, int y, int period, uint32_t seed) {
    auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(Hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

// Smoothly interpolated lattice noise repeating every `period` cells, sampled at cell units.
float ValueNoise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The smoothstep weight has zero slope at both ends, so cell borders show no crease: 0.25
    // becomes 0.15625.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return Lerp(Lerp(a, b, sx), Lerp(c, d, sx), sy);
}

// `pixel` receives the clamped width and height, so the patterns can divide by them without
// meeting zero.
template <class PixelFn>
TextureRef Generate(int width, int height, PixelFn pixel) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Image image = Image::Filled(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t bytes[4];
            ColorToBytes(pixel(x, y, width, height), bytes);
            auto px = image.Pixel(x, y);
            for (int i = 0; i < 4; ++i) px[i] = bytes[i];
        }
    return std::make_shared<Texture>(std::move(image));
}

}  // namespace

// Clamping comes before the cast, since a value above 255 would wrap in a byte. Halves round up:
// 0.5 gives 127.5, stored as 128.
void ColorToBytes(Color c, uint8_t out[4]) {
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(Clamp01(ch[i]) * 255.0f));
}

TextureRef NoiseTexture(int size, Color dark, Color light, int cells, int octaves, uint32_t seed) {
    cells = std::max(cells, 1);
    octaves = std::max(octaves, 1);
    return Generate(size, size, [&](int x, int y, int w, int) {
        float value = 0, weight = 0, amplitude = 1;
        int period = cells;
        for (int o = 0; o < octaves; ++o) {
            float scale = static_cast<float>(period) / static_cast<float>(w);
            // Each octave has its own seed, so the layers don't repeat one another's pattern.
            value += amplitude * ValueNoise((static_cast<float>(x) + 0.5f) * scale,
                                            (static_cast<float>(y) + 0.5f) * scale, period,
                                            seed + static_cast<uint32_t>(o) * 101u);
            weight += amplitude;
            amplitude *= 0.5f;
            period *= 2;
        }
        // Dividing by the summed weights keeps the blend within 0..1: three octaves weigh 1 + 0.5
        // + 0.25 = 1.75.
        return Lerp(dark, light, value / weight);
    });
}

TextureRef StripesTexture(int width, int height, Color background, Color stripe, int count,
                          float fill, StripeDirection direction) {
    count = std::max(count, 1);
    fill = Clamp01(fill);
    return Generate(width, height, [&](int x, int y, int w, int h) {
        // Horizontal stripes repeat down the texture; vertical ones across it.
        float t = direction == StripeDirection::Horizontal
                      ? (static_cast<float>(y) + 0.5f) / static_cast<float>(h)
                      : (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        float phase = t * static_cast<float>(count);
        // Only the position inside the period remains. With 2 stripes over 8 rows, row 4 gives
        // 0.5625 * 2 = 1.125, so phase 0.125. Phase stays below 1, so fill 1 is all stripe and
        // fill 0 all background.
        phase -= std::floor(phase);
        return phase < fill ? stripe : background;
    });
}

TextureRef DashTexture(int width, int height, Color line, float lineWidth, float dashFill) {
    lineWidth = Clamp01(lineWidth);
    dashFill = Clamp01(dashFill);
    return Generate(width, height, [&](int x, int y, int w, int h) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        bool on = std::fabs(u - 0.5f) <= lineWidth * 0.5f && v < dashFill;
        return on ? line : line.WithAlpha(0);
    });
}

TextureRef VerticalGradientTexture(int height, Color top, Color bottom, int width) {
    return Generate(width, height, [&](int, int y, int, int h) {
        // Dividing by h - 1 makes the last row exactly `bottom`; a single row would divide by
        // zero, so it takes `top`.
        return Lerp(top, bottom, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f);
    });
}

TextureRef CheckerTexture(int size, int cells, Color a, Color b) {
    cells = std::max(cells, 1);
    return Generate(size, size, [&](int x, int y, int w, int) {
        // Multiplying before the integer division spreads uneven sizes: 8 pixels in 3 cells gives
        // widths 3, 3 and 2.
        int cx = x * cells / w, cy = y * cells / w;
        return (cx + cy) % 2 == 0 ? a : b;
    });
}

TextureRef RadialGradientTexture(int size, Color color, float falloff) {
    return Generate(size, size, [&](int x, int y, int w, int h) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
        // Corners lie outside the unit circle; without the limit, pow would get a negative base.
        float r2 = std::min(u * u + v * v, 1.0f);
        return color.WithAlpha(color.a * std::pow(1.0f - r2, falloff));
    });
}

}  // namespace lr
