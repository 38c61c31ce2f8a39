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

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngChannels channels) {
    if (!image.IsValid()) {
        Logf("EncodePng: invalid image %dx%d with %zu bytes", image.width, image.height,
             image.rgba.size());
        return {};
    }
    // The encoder works in int byte counts (with filter scratch space); stay well inside them.
    if (image.width > kMaxPngDimension || image.height > kMaxPngDimension) {
        Logf("EncodePng: image %dx%d is larger than %d pixels a side", image.width, image.height,
             kMaxPngDimension);
        return {};
    }

    const uint8_t* pixels = image.rgba.data();
    int components = 4;
    std::vector<uint8_t> rgb;
    if (channels == PngChannels::Rgb) {
        const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        rgb.resize(count * 3);
        for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
        pixels = rgb.data();
        components = 3;
    }

    std::vector<uint8_t> out;
    const int ok = stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, components,
                                          pixels, image.width * components);
    if (!ok) {
        Logf("EncodePng: encoding a %dx%d image failed", image.width, image.height);
        return {};
    }
    return out;
}

PngDecodeResult DecodePng(std::span<const uint8_t> bytes) {
    PngDecodeResult result;
    if (bytes.empty()) {
        result.error = "no PNG data";
        return result;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        result.error = "PNG data too large";
        return result;
    }

    int width = 0, height = 0, fileChannels = 0;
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
