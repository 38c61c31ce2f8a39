/*
 * Paints a 512 by 256 pixel RGBA image on the CPU and hands out the finished texture and the
 * rectangles of its cells. BuildAtlas visits eight 128-pixel cells, maps pixel centres to x and y
 * between -1 and 1, and asks Draw for the brightness and coverage that become colour and alpha.
 * The numeric value of ParticleSprite is the cell index, so the enum order, the cases in Draw and
 * kTrailCell have to change together. Painting waits for the first request for the texture; the
 * rectangles are plain arithmetic and do not need it.
 */
#include "platform/render/particle_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lr {
namespace {

constexpr int kCell = ParticleAtlas::kCellSize;
constexpr int kTrailCell = 6;  // after the six sprites

// The edges may be given in falling order, which turns the ramp round: SmoothStep(1, 0.25, r) is 0
// at r = 1, 0.5 at r = 0.625 and 1 from r = 0.25 inwards. Equal edges would divide by zero.
float SmoothStep(float edge0, float edge1, float x) {
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, int seed) {
    // floor rather than a plain cast, which rounds towards zero: x = -0.5 must give cell -1 and
    // fraction 0.5, not cell 0 and fraction -0.5.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fy);
}

float Fbm(float x, float y, int seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * ValueNoise(x, y, seed + octave);
        norm += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    // The weights add up to 0.9375, so dividing by their sum restores the full 0 to 1 range.
    return sum / norm;
}

struct Texel {
    float luminance = 1, alpha = 0;
};

// Each sprite is a function of x, y in [-1, 1] (y up), returning brightness and coverage.
Texel SoftDot(float x, float y) {
    float r2 = x * x + y * y;
    if (r2 >= 1) return {};
    float k = 1 - r2;
    return {1, k * k * k};
}

Texel Star(float x, float y) {
    float r2 = x * x + y * y;
    if (r2 >= 1) return {};
    auto ray = [](float along, float across, float length, float width) {
        float t = std::fabs(along) / length;
        if (t >= 1) return 0.0f;
        // The ray thins and fades towards its tip, and the added 0.008 keeps the divisor below
        // away from zero there. Halfway along a ray of width 0.09, w is 0.053 and the strength has
        // dropped to 0.25.
        float w = width * (1 - t) + 0.008f;
        return std::exp(-(across * across) / (w * w)) * (1 - t) * (1 - t);
    };
    float d1 = (x + y) * 0.70710678f, d2 = (x - y) * 0.70710678f;
    float rays = std::max({ray(x, y, 1.0f, 0.09f), ray(y, x, 1.0f, 0.09f),
                           0.6f * ray(d1, d2, 0.5f, 0.06f), 0.6f * ray(d2, d1, 0.5f, 0.06f)});
    float core = std::exp(-r2 * 40.0f);
    float glow = 0.45f * std::pow(1 - r2, 5.0f);
    return {1, Clamp01(rays + core + glow)};
}

Texel Spark(float x, float y) {
    float along = 1 - x * x;
    if (along <= 0) return {};
    // No test cuts off y, because the falloff does it: at y = 1 the glow is at most 0.35 *
    // exp(-12.5), which rounds to alpha 0.
    float core = std::exp(-(y * y) / 0.012f) * along * along;
    float glow = 0.35f * std::exp(-(y * y) / 0.08f) * along;
    return {1, Clamp01(core + glow)};
}

Texel Smoke(float x, float y) {
    // A lumpy puff: a soft disc whose edge and density are broken up by noise.
    float n = Fbm(x * 2.2f + 7.3f, y * 2.2f + 1.9f, 11);
    float r = std::sqrt(x * x + y * y) + (n - 0.5f) * 0.35f;
    if (r >= 1) return {};
    float body = SmoothStep(1.0f, 0.25f, r);
    float density = 0.55f + 0.45f * Fbm(x * 4.0f + 3.1f, y * 4.0f - 5.7f, 23);
    float shade = 0.78f + 0.22f * (y * 0.5f + 0.5f);
    return {shade * (0.9f + 0.1f * n), Clamp01(body * density * 1.15f)};
}

Texel Flame(float x, float y) {
    // A tongue of fire: round at the bottom, tapering to a point at the top.
    float t = (y + 1) * 0.5f;  // 0 bottom, 1 top
    // Half the tongue's width at this height, about 0.70 at its widest near t = 0.36. The noise
    // below stretches it by at most 1.15, to about 0.81, so the sides stay inside the cell.
    float width = 1.75f * std::sqrt(std::max(t, 0.0f)) * std::pow(std::max(1 - t, 0.0f), 0.9f);
    if (width <= 1e-3f) return {};
    float n = Fbm(x * 3.0f + 2.0f, y * 2.0f, 37);
    float d = std::fabs(x) / (width * (0.85f + 0.3f * n));
    if (d >= 1) return {};
    float coverage = SmoothStep(1.0f, 0.35f, d) * SmoothStep(0.0f, 0.12f, t);
    float heat = std::exp(-d * d * 3.0f) * (1 - t * 0.8f);
    return {0.6f + 0.4f * heat, Clamp01(coverage * (0.75f + 0.25f * heat))};
}

Texel Ring(float x, float y) {
    float r = std::sqrt(x * x + y * y);
    if (r >= 1) return {};
    float band = (r - 0.72f) / 0.11f;
    float ring = std::exp(-band * band);
    float fill = 0.18f * SmoothStep(0.75f, 0.0f, r);
    return {1, Clamp01(ring + fill) * SmoothStep(1.0f, 0.9f, r)};
}

// The trail strip: opaque in the middle, soft at both edges, faint tread lines along it.
Texel TrailStrip(float x, float y) {
    float across = std::fabs(x);
    float coverage = SmoothStep(1.0f, 0.55f, across);
    // The cosine peaks at x = 0, ±0.4 and ±0.8, giving five stronger lines with coverage dipping
    // to 0.8 between them.
    float tread = 0.9f + 0.1f * std::cos(x * kPi * 5.0f);
    // Rows near the cell's top and bottom stay empty: the trail samples the middle only, and
    // the empty margin keeps the neighbours' mip levels clean.
    float margin = SmoothStep(1.0f, 0.8f, std::fabs(y));
    return {1, coverage * tread * margin};
}

Texel Draw(int cell, float x, float y) {
    switch (cell) {
        case 0:
            return SoftDot(x, y);
        case 1:
            return Star(x, y);
        case 2:
            return Spark(x, y);
        case 3:
            return Smoke(x, y);
        case 4:
            return Flame(x, y);
        case 5:
            return Ring(x, y);
        case kTrailCell:
            return TrailStrip(x, y);
        default:
            return {};
    }
}

TextureRef BuildAtlas() {
    const int width = kCell * ParticleAtlas::kColumns, height = kCell * ParticleAtlas::kRows;
    Image image = Image::Filled(width, height, 255, 255, 255, 0);
    for (int cell = 0; cell < ParticleAtlas::kColumns * ParticleAtlas::kRows; ++cell) {
        int ox = (cell % ParticleAtlas::kColumns) * kCell,
            oy = (cell / ParticleAtlas::kColumns) * kCell;
        for (int py = 0; py < kCell; ++py)
            for (int px = 0; px < kCell; ++px) {
                float x = (static_cast<float>(px) + 0.5f) / kCell * 2 - 1;
                // Row 0 is the top of the image, so y is flipped to point up. Sampling at pixel
                // centres puts px 0 at x = -0.992 and px 127 at 0.992, symmetric about the middle.
                float y = 1 - (static_cast<float>(py) + 0.5f) / kCell * 2;
                Texel t = Draw(cell, x, y);
                auto pixel = image.Pixel(ox + px, oy + py);
                // Colour stays light where alpha is zero so filtering never darkens edges.
                auto lum = static_cast<uint8_t>(std::lround(Clamp01(t.luminance) * 255));
                pixel[0] = pixel[1] = pixel[2] = lum;
                pixel[3] = static_cast<uint8_t>(std::lround(Clamp01(t.alpha) * 255));
            }
    }
    auto texture = std::make_shared<lr::Texture>(std::move(image));
    texture->wrap = TextureWrap::Clamp;
    texture->filter = TextureFilter::Linear;
    texture->mipmaps = true;
    return texture;
}

AtlasRect CellRect(int cell) {
    const float cu = 1.0f / ParticleAtlas::kColumns, cv = 1.0f / ParticleAtlas::kRows;
    float u0 = static_cast<float>(cell % ParticleAtlas::kColumns) * cu;
    float v0 = static_cast<float>(cell / ParticleAtlas::kColumns) * cv;
    return {u0, v0, u0 + cu, v0 + cv};
}

}  // namespace

const TextureRef& ParticleAtlas::Texture() {
    // The static is initialised once, even when several threads arrive together, and the returned
    // reference stays valid until the program shuts down.
    static const TextureRef atlas = BuildAtlas();
    return atlas;
}

AtlasRect ParticleAtlas::SpriteRect(ParticleSprite sprite) {
    return CellRect(static_cast<int>(sprite));
}

AtlasRect ParticleAtlas::TrailRect() {
    AtlasRect r = CellRect(kTrailCell);
    // Keeps the middle half of the cell. Cell 6 spans v 0.5 to 1, so the strip gets 0.625 to
    // 0.875, which is y from -0.5 to 0.5, where TrailStrip's margin is 1.
    float mid = (r.v0 + r.v1) * 0.5f, quarter = (r.v1 - r.v0) * 0.25f;
    return {r.u0, mid - quarter, r.u1, mid + quarter};
}

}  // namespace lr
