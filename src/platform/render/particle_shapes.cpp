#include "platform/render/particle_shapes.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace lr {
namespace {

// A spark is a streak along its x axis, this thin across it.
constexpr float kSparkThickness = 0.3f;
// A smoke puff is a fan of this many rim points, each at its own distance from the centre.
constexpr int kPuffPoints = 7;
constexpr float kPuffInnerRim = 0.8f;
// A ring is a band between these radii, around a faint fill.
constexpr int kRingSegments = 16;
constexpr float kRingInner = 0.56f, kRingOuter = 0.88f, kRingFill = 0.18f;

template <int N>
struct UnitCircle {
    std::array<float, N + 1> cos, sin;  // the last point repeats the first
    UnitCircle() {
        for (int i = 0; i <= N; ++i) {
            float angle = 2.0f * kPi * static_cast<float>(i % N) / static_cast<float>(N);
            cos[i] = std::cos(angle);
            sin[i] = std::sin(angle);
        }
    }
};

// A value in [0, 1) for rim point `i` of the sprite with `variation`.
float RimHash(float variation, int i) {
    uint32_t h = static_cast<uint32_t>(variation * 65536.0f) * 2654435761u +
                 static_cast<uint32_t>(i) * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65536.0f;
}

Color Scaled(Color c, float rgb, float alpha) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha};
}

class Builder {
  public:
    Builder(const SpritePlacement& at, std::vector<DynamicVertex>& out) : at_(at), out_(out) {}

    // A vertex at (x, y) in the sprite's frame (±1 = its edges).
    DynamicVertex At(float x, float y, Vec2 shape, Color color) const {
        return {at_.center + at_.across * x + at_.up * y, shape, color};
    }
    DynamicVertex At(float x, float y, Vec2 shape) const { return At(x, y, shape, at_.color); }
    // `p`, `q`, `r` run counter-clockwise in the sprite's frame (x right, y up); the front
    // face, Cross(second - first, third - first), then points along Cross(up, across).
    void Triangle(const DynamicVertex& p, const DynamicVertex& q, const DynamicVertex& r) {
        out_.push_back(p);
        out_.push_back(r);
        out_.push_back(q);
    }
    void Quad(const DynamicVertex& bl, const DynamicVertex& br, const DynamicVertex& tr,
              const DynamicVertex& tl) {
        Triangle(bl, br, tr);
        Triangle(bl, tr, tl);
    }
    // The profile's soft disc filling the rectangle ±halfX, ±halfY around (x, y) along the
    // unit direction (ux, uy) of the sprite's frame.
    void Disc(float x, float y, float ux, float uy, float halfX, float halfY, Color color) {
        float ax = ux * halfX, ay = uy * halfX, bx = -uy * halfY, by = ux * halfY;
        Quad(At(x - ax - bx, y - ay - by, {-1, -1}, color),
             At(x + ax - bx, y + ay - by, {1, -1}, color),
             At(x + ax + bx, y + ay + by, {1, 1}, color),
             At(x - ax + bx, y - ay + by, {-1, 1}, color));
    }
    Color Base() const { return at_.color; }
    float Variation() const { return at_.variation; }

  private:
    const SpritePlacement& at_;
    std::vector<DynamicVertex>& out_;
};

// A lumpy puff, lighter at its top: a fan whose rim points lie at their own distances.
void Puff(Builder& b) {
    static const UnitCircle<kPuffPoints> circle;
    Color base = b.Base();
    DynamicVertex centre = b.At(0, 0, {0, 0}, Scaled(base, 0.89f, 0.9f));
    std::array<DynamicVertex, kPuffPoints + 1> rim;
    for (int i = 0; i <= kPuffPoints; ++i) {
        float radius =
            kPuffInnerRim + (1 - kPuffInnerRim) * RimHash(b.Variation(), i % kPuffPoints);
        float shade = 0.78f + 0.22f * (0.5f + 0.5f * circle.sin[i]);
        rim[i] = b.At(circle.cos[i] * radius, circle.sin[i] * radius,
                      {circle.cos[i], circle.sin[i]}, Scaled(base, shade, 0.9f));
    }
    for (int i = 0; i < kPuffPoints; ++i) b.Triangle(centre, rim[i], rim[i + 1]);
}

// A tongue of fire: round at the bottom, tapering to a point at the top, brightest low down.
// Rows of the strip at heights t (0 bottom, 1 top) with the half-width of the tongue there;
// it fades in from the bottom point. Few rows: a flame is small on screen, and every
// triangle costs the rasteriser its set-up and the blocks along its edges.
void Flame(Builder& b) {
    struct Row {
        float t, halfWidth, rgb, alpha;
    };
    static const std::array<Row, 3> rows = [] {
        std::array<Row, 3> r{};
        const float heights[3] = {0.12f, 0.36f, 0.66f};
        for (int i = 0; i < 3; ++i) {
            float t = heights[i];
            float heat = 0.8f * (1 - 0.8f * t);
            r[i] = {t, 1.75f * std::sqrt(t) * std::pow(1 - t, 0.9f), 0.6f + 0.4f * heat,
                    0.75f + 0.25f * heat};
        }
        return r;
    }();
    Color base = b.Base();
    auto edge = [&](const Row& row, float side) {
        return b.At(side * row.halfWidth, 2 * row.t - 1, {side, 0},
                    Scaled(base, row.rgb, row.alpha));
    };
    DynamicVertex bottom = b.At(0, -1, {0, 0}, base.WithAlpha(0));
    b.Triangle(bottom, edge(rows[0], 1), edge(rows[0], -1));
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        b.Quad(edge(rows[i], -1), edge(rows[i], 1), edge(rows[i + 1], 1), edge(rows[i + 1], -1));
    const Row& last = rows.back();
    b.Triangle(edge(last, -1), edge(last, 1), b.At(0, 1, {0, 1}, Scaled(base, last.rgb, 1)));
}

// Four rays, the diagonal ones shorter and fainter, over a soft glow.
void Star(Builder& b) {
    constexpr float d = 0.70710678f;
    Color base = b.Base();
    b.Disc(0, 0, 1, 0, 0.45f, 0.45f, Scaled(base, 1, 0.5f));
    b.Disc(0, 0, 1, 0, 1, 0.14f, base);
    b.Disc(0, 0, 0, 1, 1, 0.14f, base);
    b.Disc(0, 0, d, d, 0.5f, 0.09f, Scaled(base, 1, 0.6f));
    b.Disc(0, 0, d, -d, 0.5f, 0.09f, Scaled(base, 1, 0.6f));
}

// A soft band around a faint fill.
void Ring(Builder& b) {
    static const UnitCircle<kRingSegments> circle;
    Color base = b.Base();
    DynamicVertex centre = b.At(0, 0, {0, 0}, Scaled(base, 1, kRingFill));
    for (int i = 0; i < kRingSegments; ++i) {
        float c0 = circle.cos[i], s0 = circle.sin[i], c1 = circle.cos[i + 1],
              s1 = circle.sin[i + 1];
        b.Quad(b.At(c0 * kRingInner, s0 * kRingInner, {-1, 0}),
               b.At(c0 * kRingOuter, s0 * kRingOuter, {1, 0}),
               b.At(c1 * kRingOuter, s1 * kRingOuter, {1, 0}),
               b.At(c1 * kRingInner, s1 * kRingInner, {-1, 0}));
        float fill = (kRingInner + kRingOuter) * 0.5f;
        b.Triangle(centre, b.At(c0 * fill, s0 * fill, {c0, s0}, Scaled(base, 1, kRingFill)),
                   b.At(c1 * fill, s1 * fill, {c1, s1}, Scaled(base, 1, kRingFill)));
    }
}

}  // namespace

void AppendSprite(ParticleSprite sprite, const SpritePlacement& at,
                  std::vector<DynamicVertex>& out) {
    Builder b(at, out);
    switch (sprite) {
        case ParticleSprite::SoftDot:
            b.Disc(0, 0, 1, 0, 1, 1, at.color);
            break;
        case ParticleSprite::Spark:
            b.Disc(0, 0, 1, 0, 1, kSparkThickness, at.color);
            break;
        case ParticleSprite::Smoke:
            Puff(b);
            break;
        case ParticleSprite::Flame:
            Flame(b);
            break;
        case ParticleSprite::Star:
            Star(b);
            break;
        case ParticleSprite::Ring:
            Ring(b);
            break;
    }
}

}  // namespace lr
