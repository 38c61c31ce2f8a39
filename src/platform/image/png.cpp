/*
 * Converts pictures to PNG bytes and back in memory, with stb doing the format work. Both encoding
 * entry points check the image, bring the pixels to the channel count asked for and share one
 * helper that collects stb's output in a vector. Decoding asks stb for four channels whatever the
 * input holds, so the result fits the layout of Image. A failed encode gives an empty vector and a
 * log entry, a failed decode an error text.
 */
#include "platform/image/png.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/system/log.h"

// The stb implementations are compiled here with internal linkage, PNG only and without file
// access, so no other part of the program can clash with them or reach the other decoders.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The name is expanded inside stb_image.h, so png.h, which declares the constant, must be included
// before it.
#define STBI_MAX_DIMENSIONS lr::kMaxPngDimension
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace lr {

namespace {

// Receives `out` from Encode as `context`. Appending keeps the bytes complete however many pieces
// stb delivers them in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

namespace {

// At the largest size let through, 16384 x 16384 x 4 is 1,073,741,824 bytes, about half of what an
// int can hold.
bool CanEncode(const Image& image) {
    if (!image.IsValid()) {
        Logf("EncodePng: invalid image %dx%d with %zu bytes", image.width, image.height,
             image.rgba.size());
        return false;
    }
    // The encoder works in int byte counts (with filter scratch space); stay well inside them.
    if (image.width > kMaxPngDimension || image.height > kMaxPngDimension) {
        Logf("EncodePng: image %dx%d is larger than %d pixels a side", image.width, image.height,
             kMaxPngDimension);
        return false;
    }
    return true;
}

// Expects rows without padding, since the stride passed is width * components, and a size that
// CanEncode has accepted.
std::vector<uint8_t> Encode(const uint8_t* pixels, int width, int height, int components) {
    std::vector<uint8_t> out;
    const int ok = stbi_write_png_to_func(AppendBytes, &out, width, height, components, pixels,
                                          width * components);
    if (!ok) {
        Logf("EncodePng: encoding a %dx%d image failed", width, height);
        return {};
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngChannels channels) {
    if (!CanEncode(image)) return {};
    if (channels == PngChannels::Rgba)
        return Encode(image.rgba.data(), image.width, image.height, 4);
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
    return Encode(rgb.data(), image.width, image.height, 3);
}

std::vector<uint8_t> EncodePngInPlace(Image& image, PngChannels channels) {
    if (channels == PngChannels::Rgba || !CanEncode(image)) return EncodePng(image, channels);
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    uint8_t* pixels = image.rgba.data();
    // Packing runs forwards and unpacking backwards, so no pixel is overwritten before it is
    // moved.
    for (size_t i = 0; i < count; ++i) std::memmove(pixels + i * 3, pixels + i * 4, 3);
    std::vector<uint8_t> out = Encode(pixels, image.width, image.height, 3);
    // Runs even when encoding failed, so the caller gets a four-byte-per-pixel image back either
    // way. Testing before the decrement lets the unsigned index stop after pixel 0 instead of
    // wrapping.
    for (size_t i = count; i-- > 0;) {
        std::memmove(pixels + i * 4, pixels + i * 3, 3);
        pixels[i * 4 + 3] = 255;
    }
    return out;
}

PngDecodeResult DecodePng(std::span<const uint8_t> bytes) {
    PngDecodeResult result;
    if (bytes.empty()) {
        result.error = "no PNG data";
        return result;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        result.error = "PNG data too large";
        return result;
    }

    int width = 0, height = 0, fileChannels = 0;
    // The last argument makes stb return four channels; `fileChannels` only receives what the file
    // itself had.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &fileChannels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        result.error = std::string("not a decodable PNG: ") + (reason ? reason : "unknown error");
        return result;
    }

    Image image;
    image.width = width;
    image.height = height;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    image.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    result.image = std::move(image);
    return result;
}

}  // namespace lr
