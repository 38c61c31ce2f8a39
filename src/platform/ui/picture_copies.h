#pragma once
// Copies of UI pictures at the pixel size they are drawn: a picture shrunk on screen and
// sampled through its mip levels costs several texel fetches a pixel on a software rasteriser
// (and blurs on any GPU), where a copy of its own size costs one bilinear fetch.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace lr {

struct UiPaintContext;

/// The copies of the UI's pictures, shared by every element that draws the same picture at the
/// same size. The latest sizes of each picture are kept while the picture lives, so the
/// screens of a reloaded scene find theirs (the game reloads its scene at every restart).
/// Owned by the UiSystem; frame-loop thread only.
class PictureCopies {
  public:
    /// A copy of `source` (valid pixels) at `width` x `height` pixels: an area-filtered image,
    /// linear, no mip levels, clamped. The copy kept for that size is shared; otherwise one is
    /// made now from the source's pixels. Its own CPU pixels go once it is on the GPU (it can
    /// make them again from the source). None when `source` has no pixels.
    TextureRef Get(const TextureRef& source, int width, int height);
    /// After a frame's draw: lets painted sources copied since the last call release their
    /// CPU pixels (they paint them again if ever asked; those drawn as they are were uploaded
    /// by then), and drops the copies of pictures that are gone.
    void FrameDrawn();
    /// Copies made so far (for tests and figures).
    uint64_t Made() const { return made_; }
    /// Sizes of one picture kept beyond those in use.
    static constexpr int kSizesPerPicture = 2;

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
        TextureRef copy;
        int width = 0, height = 0;
        uint64_t used = 0;  // when it was last handed out, in calls to Get
    };
    void DropOldSizes(const TextureRef& source);

    std::vector<Entry> entries_;
    std::vector<TextureRef> copiedFrom_;
    uint64_t made_ = 0, calls_ = 0;
};

/// An element's choice of what to draw for its picture, kept from frame to frame: the source
/// itself when it is drawn at or above its size, otherwise a copy at the drawn size. A new
/// size is copied at once when there is no copy yet, while the panel is prepared, or when the
/// picture has grown past 1.5 times its copy; otherwise only once it has held for a few
/// frames, so that a picture animated in scale keeps the copy it has.
class PictureSizing {
  public:
    /// The texture to draw `source` (valid pixels) with when it covers `pixels` screen pixels
    /// (width, height), in the frame and with the copies of `context` (none = the source).
    TextureRef Choose(const TextureRef& source, Vec2 pixels, const UiPaintContext& context);

    /// Frames a new size must hold before it is copied.
    static constexpr int64_t kSettleFrames = 3;

  private:
    TextureRef copy_;
    std::weak_ptr<Texture> copyOf_;
    uint64_t copyVersion_ = 0;
    int wantWidth_ = 0, wantHeight_ = 0;
    int64_t wantSince_ = 0;
};

}  // namespace lr
