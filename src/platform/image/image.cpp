#include "platform/image/image.h"

#include <algorithm>

namespace lr {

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

}  // namespace lr
