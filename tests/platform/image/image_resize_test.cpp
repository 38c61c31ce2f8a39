// Shrinking a picture by the area each new pixel covers.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/image/image.h"

namespace lr {
namespace {

Image Row(std::initializer_list<std::array<uint8_t, 4>> pixels) {
    Image image = Image::Filled(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (const auto& p : pixels) {
        auto out = image.Pixel(x++, 0);
        for (int i = 0; i < 4; ++i) out[i] = p[static_cast<size_t>(i)];
    }
    return image;
}

TEST(ImageResized, AveragesTheAreaEachPixelCovers) {
    struct Case {
        const char* what;
        Image source;
        int width;
        std::vector<std::array<uint8_t, 4>> want;
    };
    const Case cases[] = {
        {"halves",
         Row({{0, 0, 0, 255}, {200, 100, 50, 255}, {10, 20, 30, 255}, {30, 40, 50, 255}}),
         2,
         {{100, 50, 25, 255}, {20, 30, 40, 255}}},
        // Three to two: the middle pixel is shared half and half.
        {"a third off",
         Row({{0, 0, 0, 255}, {90, 90, 90, 255}, {180, 180, 180, 255}}),
         2,
         {{30, 30, 30, 255}, {150, 150, 150, 255}}},
        // A clear pixel adds no colour, only clearness: the edge of a red shape stays red.
        {"clear beside opaque", Row({{255, 0, 0, 255}, {0, 0, 0, 0}}), 1, {{255, 0, 0, 128}}},
        {"all clear", Row({{40, 80, 120, 0}, {0, 0, 0, 0}}), 1, {{0, 0, 0, 0}}},
        {"same size",
         Row({{1, 2, 3, 4}, {250, 251, 252, 253}}),
         2,
         {{1, 2, 3, 4}, {250, 251, 252, 253}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image out = c.source.Resized(c.width, 1);
        ASSERT_TRUE(out.IsValid());
        ASSERT_EQ(out.width, c.width);
        for (int x = 0; x < c.width; ++x)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(out.Pixel(x, 0)[static_cast<size_t>(i)],
                            c.want[static_cast<size_t>(x)][static_cast<size_t>(i)], 1)
                    << "pixel " << x << " channel " << i;
    }
}

TEST(ImageResized, KeepsAPicturesLookAtAnySizeBelowIt) {
    // A soft pattern: shrunk by any factor, each pixel is near the source's mean over its
    // footprint; halving matches the 2x2 box the mip levels use.
    Image source = Image::Filled(96, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            auto p = source.Pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 2);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>((x + y) % 2 ? 200 : 100);  // a fine checker
            p[3] = 255;
        }
    Image half = source.Resized(48, 32), boxed = source.Halved();
    for (size_t i = 0; i < half.rgba.size(); ++i) ASSERT_NEAR(half.rgba[i], boxed.rgba[i], 1) << i;
    for (auto [w, h] : {std::pair{37, 25}, std::pair{13, 50}, std::pair{1, 1}}) {
        SCOPED_TRACE(w);
        Image out = source.Resized(w, h);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float cx = (x + 0.5f) * 96.0f / w, cy = (y + 0.5f) * 64.0f / h;
                auto p = out.Pixel(x, y);
                EXPECT_NEAR(p[0], cx * 2, 2.5f);
                EXPECT_NEAR(p[1], cy * 3, 3.5f);
                EXPECT_NEAR(p[2], 150, 25) << "the checker averages out";
                EXPECT_EQ(p[3], 255);
            }
    }
}

}  // namespace
}  // namespace lr
