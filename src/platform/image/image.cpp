#include "platform/image/image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace lr {

namespace {

// For each pixel of a side of `to` pixels, the source pixels of a side of `from` it covers
// and how much of it each one makes up (together 1).
struct Footprints {
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] of them for pixel i, in order
};

Footprints MeasureFootprints(int from, int to) {
    Footprints f;
    f.first.resize(static_cast<size_t>(to));
    f.count.resize(static_cast<size_t>(to));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double a = i * step, b = std::min((i + 1) * step, double(from));
        int lo = std::min(static_cast<int>(std::floor(a)), from - 1);
        int hi = std::max(static_cast<int>(std::ceil(b)), lo + 1);
        f.first[static_cast<size_t>(i)] = lo;
        f.count[static_cast<size_t>(i)] = hi - lo;
        for (int k = lo; k < hi; ++k) {
            // An enlarged side's footprint lies within one pixel: that one takes it all.
            double covered = step < 1 ? 1.0 : std::min(b, k + 1.0) - std::max(a, double(k));
            f.weights.push_back(static_cast<float>(step < 1 ? covered : covered / step));
        }
    }
    return f;
}

}  // namespace

Image Image::Halved() const {
    Image dst = Filled(std::max(width / 2, 1), std::max(height / 2, 1));
    for (int y = 0; y < dst.height; ++y) {
        int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
        for (int x = 0; x < dst.width; ++x) {
            int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            auto a = Pixel(x0, y0), b = Pixel(x1, y0), c = Pixel(x0, y1), d = Pixel(x1, y1);
            auto out = dst.Pixel(x, y);
            for (int i = 0; i < 4; ++i)
                out[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return dst;
}

Image Image::Resized(int newWidth, int newHeight) const {
    assert(IsValid() && newWidth > 0 && newHeight > 0);
    const Footprints fx = MeasureFootprints(width, newWidth);
    const Footprints fy = MeasureFootprints(height, newHeight);
    // Rows first, into alpha-weighted floats (colour times alpha, and alpha), then columns.
    // Every value is written before it is read: no need to clear them first.
    std::unique_ptr<float[]> rows(
        new float[static_cast<size_t>(newWidth) * static_cast<size_t>(height) * 4]);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        float* out = rows.get() + static_cast<size_t>(y) * static_cast<size_t>(newWidth) * 4;
        const float* w = fx.weights.data();
        for (int x = 0; x < newWidth; ++x, out += 4) {
            float r = 0, g = 0, b = 0, a = 0;
            const uint8_t* p = src + static_cast<size_t>(fx.first[static_cast<size_t>(x)]) * 4;
            for (int k = fx.count[static_cast<size_t>(x)]; k > 0; --k, p += 4) {
                const float wa = *w++ * p[3];
                r += wa * p[0];
                g += wa * p[1];
                b += wa * p[2];
                a += wa;
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    }
    Image dst = Filled(newWidth, newHeight);
    const size_t rowFloats = static_cast<size_t>(newWidth) * 4;
    std::vector<float> sums(rowFloats);
    float* __restrict sum = sums.data();
    const float* w = fy.weights.data();
    for (int y = 0; y < newHeight; ++y) {
        const int first = fy.first[static_cast<size_t>(y)];
        const float* __restrict row = rows.get() + static_cast<size_t>(first) * rowFloats;
        const float w0 = *w++;
        for (size_t i = 0; i < rowFloats; ++i) sum[i] = w0 * row[i];
        for (int k = 1; k < fy.count[static_cast<size_t>(y)]; ++k) {
            const float wk = *w++;
            row += rowFloats;
            for (size_t i = 0; i < rowFloats; ++i) sum[i] += wk * row[i];
        }
        uint8_t* out = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(newWidth) * 4;
        for (size_t i = 0; i < rowFloats; i += 4, out += 4) {
            const float a = sum[i + 3];
            if (a <= 0) continue;  // clear: Filled left it (0, 0, 0, 0)
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::min(255.0f, sum[i + c] / a + 0.5f));
            out[3] = static_cast<uint8_t>(std::min(255.0f, a + 0.5f));
        }
    }
    return dst;
}

}  // namespace lr
