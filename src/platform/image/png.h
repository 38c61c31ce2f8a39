#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace lr {

/// Which channels a PNG file stores.
enum class PngChannels {
    Rgba,  ///< Four channels; the image's alpha is kept.
    Rgb,   ///< Three channels; alpha is dropped (for screenshots, where it means nothing).
};

/// Outcome of `DecodePng`: a valid image, or none with a one-line reason.
struct PngDecodeResult {
    std::optional<Image> image;  ///< Set on success (always a valid RGBA image).
    std::string error;           ///< Empty on success; otherwise why the bytes were refused.

    /// True when `image` holds the decoded picture.
    bool Ok() const { return image.has_value(); }
};

/// Largest width or height `DecodePng` accepts, in pixels; bigger files are refused unread.
inline constexpr int kMaxPngDimension = 16384;

/// PNG file bytes of `image`. An invalid image (see `Image::IsValid`) gives an empty vector and
/// one log line. Synchronous; any thread.
std::vector<uint8_t> EncodePng(const Image& image, PngChannels channels = PngChannels::Rgba);

/// EncodePng for an image the caller owns: three channels are packed inside its own buffer
/// rather than in a copy (a screen's worth of memory less while a screenshot is encoded), and
/// unpacked after, with every alpha set to 255 as the file has it. Same bytes as EncodePng.
std::vector<uint8_t> EncodePngInPlace(Image& image, PngChannels channels);

/// Decodes PNG file bytes into an 8-bit RGBA image (grey, palette, 16-bit and RGB files are
/// converted). Empty, truncated, corrupt or non-PNG bytes give no image and an error text; the
/// call never crashes on bad input and logs nothing (the caller decides). Any thread.
PngDecodeResult DecodePng(std::span<const uint8_t> bytes);

}  // namespace lr
