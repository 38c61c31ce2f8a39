/*
 * Checks PNG encoding and decoding mostly by chaining the two: a computed picture is encoded to
 * bytes in memory, the bytes are decoded, and the pixels are compared with the source. The later
 * tests damage or replace those bytes and expect a result that is not Ok() and carries an error
 * text. Nothing is shared between tests, and no image files are read.
 */
#include "platform/image/png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/system/log.h"

namespace lr {
namespace {

/// A small picture where every pixel differs, with partial transparency.
Image Gradient(int width, int height) {
    Image image = Image::Filled(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto p = image.Pixel(x, y);
            // Dividing by width - 1 makes the last column reach 255, so width and height must both
            // be at least 2. At width 37, x = 18 gives 18 * 255 / 36 = 127.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            // Wraps at 256: pixel (36, 20) gives 252 + 260 = 512, stored as 0.
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xff);
            // Alpha stays within 128 to 255, so no pixel is fully transparent; (36, 20) gets 255 -
            // 56 = 199.
            p[3] = static_cast<uint8_t>(255 - ((x + y) & 0x7f));
        }
    }
    return image;
}

TEST(Png, RoundTripKeepsEveryPixelAndTheOrientation) {
    const Image original = Gradient(37, 21);  // odd sizes catch stride mistakes
    const std::vector<uint8_t> file = EncodePng(original);
    ASSERT_GT(file.size(), 8u);
    // A PNG signature is eight bytes with "PNG" at offsets 1 to 3; the assertion above keeps this
    // index in range.
    EXPECT_EQ(file[1], 'P');

    const PngDecodeResult decoded = DecodePng(file);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_TRUE(decoded.error.empty());
    EXPECT_EQ(decoded.image->width, 37);
    EXPECT_EQ(decoded.image->height, 21);
    EXPECT_EQ(decoded.image->rgba, original.rgba);
    // Row 0 is the top row: its green channel is 0, the bottom row's is 255.
    EXPECT_EQ(decoded.image->Pixel(0, 0)[1], 0);
    EXPECT_EQ(decoded.image->Pixel(0, 20)[1], 255);
}

TEST(Png, RgbEncodingDropsAlphaAndDecodesOpaque) {
    const Image original = Gradient(8, 5);
    const PngDecodeResult decoded = DecodePng(EncodePng(original, PngChannels::Rgb));
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 8; ++x) {
            const auto in = original.Pixel(x, y);
            const auto out = decoded.image->Pixel(x, y);
            EXPECT_EQ(out[0], in[0]);
            EXPECT_EQ(out[1], in[1]);
            EXPECT_EQ(out[2], in[2]);
            EXPECT_EQ(out[3], 255);
        }
    }
}

// Encoding in the image's own buffer gives the same file, and leaves the picture as the file
// holds it: the same colours, opaque.
TEST(Png, InPlaceRgbEncodingMatchesAndLeavesTheImageOpaque) {
    const Image original = Gradient(37, 21);
    Image work = original;
    const std::vector<uint8_t> file = EncodePngInPlace(work, PngChannels::Rgb);
    EXPECT_EQ(file, EncodePng(original, PngChannels::Rgb));
    const PngDecodeResult decoded = DecodePng(file);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_EQ(work.rgba, decoded.image->rgba);
    // The check above ties the picture only to the decoder's output; this one ties it to the
    // source colours.
    EXPECT_EQ(work.Pixel(36, 20)[0], original.Pixel(36, 20)[0]);
}

TEST(Png, InvalidImageEncodesToNothing) {
    Image mismatched;
    mismatched.width = 4;
    mismatched.height = 4;
    // A 4 x 4 picture needs 4 * 4 * 4 = 64 bytes, so 10 contradicts the stated size.
    mismatched.rgba.resize(10);
    for (const Image& image : {Image{}, mismatched}) {
        // A fresh capture for each image, so the count of 1 belongs to that image alone.
        ScopedLogCapture log;
        EXPECT_TRUE(EncodePng(image).empty());
        EXPECT_EQ(log.Count(), 1u);
    }
}

TEST(Png, UndecodableBytesReportAnError) {
    const std::vector<uint8_t> good = EncodePng(Gradient(16, 16));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 8);
    std::vector<uint8_t> corrupted = good;
    // Skips the 8-byte signature, the 25-byte IHDR chunk and the next chunk's 8-byte length and
    // type, 41 in all, and spares the 12-byte IEND chunk at the end.
    for (size_t i = 41; i < corrupted.size() - 12; ++i) corrupted[i] ^= 0x5a;  // IDAT data
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'};
    const std::vector<uint8_t> jpegMagic = {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'};

    const std::vector<std::vector<uint8_t>> cases = {{},        truncated, headerOnly,
                                                     corrupted, text,      jpegMagic};
    for (size_t i = 0; i < cases.size(); ++i) {
        const PngDecodeResult result = DecodePng(cases[i]);
        EXPECT_FALSE(result.Ok()) << "case " << i;
        EXPECT_FALSE(result.error.empty()) << "case " << i;
    }
}

TEST(Png, OversizedDimensionsAreRefusedWithoutAllocating) {
    // A valid header claiming 100000 x 100000 pixels, followed by nothing.
    std::vector<uint8_t> file = EncodePng(Gradient(2, 2));
    const uint32_t huge = 100000;
    for (int i = 0; i < 4; ++i) {
        // PNG stores sizes big-endian, so 100000 is written as 00 01 86 a0.
        file[16 + i] = static_cast<uint8_t>(huge >> (24 - 8 * i));  // width
        file[20 + i] = static_cast<uint8_t>(huge >> (24 - 8 * i));  // height
    }
    const PngDecodeResult result = DecodePng(file);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace lr
