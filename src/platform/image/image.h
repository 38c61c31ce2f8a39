#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lr {

/// A picture in memory: 8-bit RGBA, four bytes per pixel, rows from top to bottom, no padding.
/// An image is valid when both sizes are positive and `rgba` holds exactly width * height * 4
/// bytes; a default-constructed image is the empty "no picture" value.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    /// A width x height image with every pixel set to (r, g, b, a); sizes must be positive.
    static Image Filled(int width, int height, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0,
                        uint8_t a = 0) {
        assert(width > 0 && height > 0);
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = r;
            image.rgba[i + 1] = g;
            image.rgba[i + 2] = b;
            image.rgba[i + 3] = a;
        }
        return image;
    }

    /// True when the sizes are positive and the pixel buffer matches them.
    bool IsValid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }

    /// The four bytes (r, g, b, a) of pixel (x, y), x from the left, y from the top. The span
    /// borrows the buffer: valid until `rgba` is resized. Out-of-range coordinates assert.
    std::span<uint8_t, 4> Pixel(int x, int y) {
        return std::span<uint8_t, 4>(rgba.data() + Offset(x, y), 4);
    }
    /// Read-only form of `Pixel`.
    std::span<const uint8_t, 4> Pixel(int x, int y) const {
        return std::span<const uint8_t, 4>(rgba.data() + Offset(x, y), 4);
    }

    /// The image at half its size (each side halved, at least 1): 2x2 box average, the last
    /// column or row of an odd side folded into its neighbour's average. For mip levels, and
    /// for pictures bigger than they are ever shown.
    Image Halved() const;
    /// The image at `newWidth` x `newHeight` (both positive): each pixel the average of the
    /// source area it covers (a box filter over the exact footprint, partial pixels weighted by
    /// how much of them it covers), colours weighted by their alpha so that clear pixels do not
    /// darken the edges beside them. Made for shrinking; enlarged sides repeat pixels.
    Image Resized(int newWidth, int newHeight) const;

  private:
    size_t Offset(int x, int y) const {
        assert(IsValid() && x >= 0 && x < width && y >= 0 && y < height);
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

}  // namespace lr
