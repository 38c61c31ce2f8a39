/*
 * Supplies the arithmetic behind positions, rotations, colours, projections and boxes as plain
 * values with no shared state. A rotation usually starts as degrees, becomes a Quat, and is then
 * written into the columns of a Mat4 together with scale and position. Matrices act on column
 * vectors, so in any product of matrices or quaternions the right-hand factor is applied first.
 * Normalising and matrix inversion fall back to a fixed result on degenerate input; plain
 * divisions and the projections expect the caller to pass nonzero divisors.
 */
#pragma once
// Small value types for 3D maths: vectors, colours, quaternions and 4x4 matrices.
// World axes: +X right, +Y up, +Z forward. Angles at the API are in degrees.

#include <algorithm>
#include <cmath>

namespace lr {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// Clamps `v` to [lo, hi].
inline float Clamp(float v, float lo, float hi) {
    // The upper limit is applied last, so if lo is greater than hi the result is hi. A NaN in v
    // passes through unchanged.
    return std::min(std::max(v, lo), hi);
}
/// Clamps `v` to [0, 1].
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation from `a` to `b` at fraction `t` (not clamped).
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Wraps an angle in degrees into [0, 360).
inline float WrapDegrees360(float deg) {
    // fmod keeps the sign of its input, so -30 stays -30 here and the next line lifts it to 330.
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder such as -1e-9 rounds to exactly 360 when 360 is added; this brings
    // it back to 0 and keeps the upper end excluded.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
/// Wraps an angle in degrees into (-180, 180].
inline float WrapDegrees180(float deg) {
    float r = WrapDegrees360(deg);
    // 270 becomes -90, while 180 itself stays 180.
    return r > 180.0f ? r - 360.0f : r;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares components exactly, with no tolerance, so values that were computed along different
    // paths may differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; compare it with a squared distance.
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec3 Normalized() const {
        float l = Length();
        // The threshold prevents a division by zero, so callers that need a real direction must
        // check for the zero vector.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: Cross(Right, Up) gives Forward, and swapping the arguments negates the result.
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
// t is not clamped, so 1.5 lands half the distance beyond b.
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // With w = 1 the vector transforms as a point and picks up a matrix's translation; with w = 0
    // it transforms as a direction and does not.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it, so a perspective-projected value needs its own division
    // first.
    constexpr Vec3 Xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

/// Red, green, blue and alpha in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha along with the colour: White() * 0.5f is half transparent as well as grey.
    // Neither this nor the sum clamps, so results can leave [0, 1].
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB and an alpha.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
        // 0xff8000 gives red 255/255 = 1, green 128/255, about 0.502, and blue 0. Bits above the
        // lowest 24 are masked off.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha};
    }
};
/// Per-channel interpolation from `a` to `b`, `t` clamped to [0, 1].
inline constexpr Color Lerp(Color a, Color b, float t) {
    // Unlike the float and Vec3 versions, this one clamps t, so the result stays between the two
    // colours.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

/// Unit quaternion for rotations.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    /// Rotation of `degrees` about the unit `axis`.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // A quaternion stores half the angle, because rotating a vector applies it twice. For 90
        // degrees about Up, h is 45 degrees and the result is about (0, 0.707, 0, 0.707).
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    /// From Euler angles in degrees, applied about Z, then X, then Y (yaw last).
    static Quat Euler(Vec3 degrees);
    /// Euler angles in degrees, each in [0, 360); the inverse of Euler().
    Vec3 ToEuler() const;
    // Negating the vector part inverts the rotation only while the quaternion has unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Removes the rounding drift that builds up over long chains of products. A quaternion of
    // nearly zero length becomes the identity.
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // Compares components, not rotations: q and -q turn vectors identically but are unequal here.
    constexpr bool operator==(const Quat&) const = default;
};
// The product rotates by b first and then by a. It is not commutative.
inline constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v with two cross products instead of building a matrix; q must have unit length. With 90
// degrees about Up and v = Forward, t is (1.414, 0, 0), the w term adds (1, 0, 0) and the last
// cross product adds (0, 0, -1), giving Right. Positive yaw therefore turns +Z towards +X.
inline constexpr Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

// Read right to left: roll about Z acts first and yaw about Y last. ToEuler() relies on exactly
// this order, so the two must change together.
inline Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) *
           AngleAxis(d.z, Vec3::Forward());
}

inline Vec3 Quat::ToEuler() const {
    // q = Ry * Rx * Rz; pitch comes from the Y component of the rotated forward axis.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. Roll is set to 0 and yaw takes the combined turn: Euler({90, 30, 10})
    // comes back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0.0f;
    } else {
        // asin keeps pitch within 90 degrees of level, so its cosine is positive and cancels out
        // of both atan2 ratios below. A steeper input returns as an equivalent triple: (100, 0, 0)
        // becomes (80, 180, 180).
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees360(ex), WrapDegrees360(ey), WrapDegrees360(ez)};
}

/// Column-major 4x4 matrix (m[column][row]), as GL expects.
struct Mat4 {
    // Starts as the identity, so the builders below write only the elements that differ from it.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t) {
        Mat4 r;
        r.m[3][0] = t.x;
        r.m[3][1] = t.y;
        r.m[3][2] = t.z;
        return r;
    }
    static Mat4 Scaling(Vec3 s) {
        Mat4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
    // Each of the first three columns is where the matching axis ends up: column 0 is the rotated
    // Right. The formula assumes a unit quaternion.
    static Mat4 Rotation(Quat q) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.m[0][0] = 1 - 2 * (yy + zz);
        r.m[0][1] = 2 * (xy + wz);
        r.m[0][2] = 2 * (xz - wy);
        r.m[1][0] = 2 * (xy - wz);
        r.m[1][1] = 1 - 2 * (xx + zz);
        r.m[1][2] = 2 * (yz + wx);
        r.m[2][0] = 2 * (xz + wy);
        r.m[2][1] = 2 * (yz - wx);
        r.m[2][2] = 1 - 2 * (xx + yy);
        return r;
    }
    /// Translation * rotation * scale.
    static Mat4 Trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r = Rotation(q);
        for (int c = 0; c < 3; ++c) {
            // Scaling whole columns equals multiplying by a scale matrix on the right, so scale
            // acts along the object's own axes before rotation, without two full matrix products.
            float k = c == 0 ? s.x : (c == 1 ? s.y : s.z);
            for (int row = 0; row < 3; ++row) r.m[c][row] *= k;
        }
        r.m[3][0] = t.x;
        r.m[3][1] = t.y;
        r.m[3][2] = t.z;
        return r;
    }
    /// Right-handed perspective projection looking down -Z in view space, GL clip range.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        Mat4 r;
        // Cotangent of half the vertical field of view: 90 degrees gives 1, and a narrower angle
        // gives a larger magnification.
        float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
        r.m[0][0] = f / aspect;
        r.m[1][1] = f;
        // Together with m[3][2] this maps the near plane to -1 and the far plane to 1 after the
        // division by w. With near 1 and far 3 the terms are -2 and -3: z = -1 gives -1/1, and z =
        // -3 gives 3/3. The two planes must differ.
        r.m[2][2] = (farZ + nearZ) / (nearZ - farZ);
        // Puts -z into w, so the later division by w shrinks distant things.
        r.m[2][3] = -1.0f;
        r.m[3][2] = 2.0f * farZ * nearZ / (nearZ - farZ);
        // Clears the 1 left by the identity, which would otherwise be added to w.
        r.m[3][3] = 0.0f;
        return r;
    }
    /// Orthographic projection for pixel-space UI: (0,0) top-left, (w,h) bottom-right.
    static Mat4 OrthoPixels(float w, float h) {
        Mat4 r;
        r.m[0][0] = 2.0f / w;
        // Negative because pixel rows grow downwards while clip Y grows upwards. At 800 by 600,
        // pixel (400, 300) maps to (0, 0).
        r.m[1][1] = -2.0f / h;
        r.m[2][2] = -1.0f;
        r.m[3][0] = -1.0f;
        r.m[3][1] = 1.0f;
        return r;
    }

    // Takes w as 1 and ignores the bottom row, so it suits affine matrices; a projection needs
    // Transform().
    Vec3 TransformPoint(Vec3 p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // Leaves out translation but keeps scale, so a unit direction may not stay unit length.
    Vec3 TransformVector(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    Vec4 Transform(Vec4 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    Vec3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
    /// Inverse of a general invertible matrix.
    Mat4 Inverse() const;
    // Points at 16 contiguous floats, column after column, and is valid only as long as this
    // matrix lives.
    const float* Data() const { return &m[0][0]; }
};
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Row of a times column of b, so transforming by the product equals transforming by b
            // and then by a.
            for (int k = 0; k < 4; ++k) s += a.m[k][row] * b.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

// Builds the adjugate, the transposed cofactors, from the flat array, then divides it by the
// determinant. Index i stands for column i / 4 and row i % 4.
inline Mat4 Mat4::Inverse() const {
    const float* a = Data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors already computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix, for example one with a zero scale on an axis, yields the identity, and
    // the caller gets no other sign. A uniform scale of 1e-7 also ends here, as its determinant is
    // 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * id;
    return r;
}

/// Axis-aligned box given by centre and half-extents.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    // Expects lo to be no greater than hi on each axis, or extents turn negative. From 0 to 4
    // gives centre 2 and extent 2.
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    /// The world-space box around this local box transformed by `m`.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = m.TransformPoint(center);
        // Absolute values add up the furthest reach of the box along each world axis: a cube of
        // extents 1 turned 45 degrees about Y reaches 1.414 in X and Z. Transforming an already
        // transformed box can loosen it further, so start from the local one.
        Vec3 e{std::fabs(m.m[0][0]) * extents.x + std::fabs(m.m[1][0]) * extents.y +
                   std::fabs(m.m[2][0]) * extents.z,
               std::fabs(m.m[0][1]) * extents.x + std::fabs(m.m[1][1]) * extents.y +
                   std::fabs(m.m[2][1]) * extents.z,
               std::fabs(m.m[0][2]) * extents.x + std::fabs(m.m[1][2]) * extents.y +
                   std::fabs(m.m[2][2]) * extents.z};
        return {c, e};
    }
};

}  // namespace lr
