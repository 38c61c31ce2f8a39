#pragma once
// Textures made from pixels. The GPU copy is made on first draw; the CPU copy is kept, but for
// painted textures, which can paint it again and let it go once it is on the GPU.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/background_task.h"
#include "platform/image/image.h"
#include "platform/render/content_version.h"

namespace lr {

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Repeat, Clamp };

/// An RGBA8 texture. Textures are assets shared through TextureRef; a texture handed to a
/// caller (a decoded screenshot) belongs to that caller.
class Texture {
  public:
    Texture() = default;
    explicit Texture(Image image) : image_(std::move(image)) {}
    /// A texture of `image` that `repaint` can make again, so that its CPU copy may be let go
    /// once uploaded (see ReleasePixels). `repaint` runs on the frame thread when asked.
    Texture(Image image, std::function<Image()> repaint)
        : image_(std::move(image)), repaint_(std::move(repaint)) {}
    /// A width x height texture filled with `fill`.
    Texture(int width, int height, uint32_t fillRgba = 0xffffffffu);
    /// A width x height texture whose pixels `paint` makes on the background worker (see
    /// BackgroundTask: it must read only what it captured). Pixels() waits for the painting,
    /// or paints itself when the worker has not got to it yet, so a scene can build all its
    /// pictures at once while only those that are drawn are waited for.
    static std::shared_ptr<Texture> Painted(int width, int height, std::function<Image()> paint);

    int Width() const { return painting_ || released_ ? paintingWidth_ : image_.width; }
    int Height() const { return painting_ || released_ ? paintingHeight_ : image_.height; }
    /// The CPU copy: waits for a painting in progress, and paints released pixels again (on
    /// this thread), so it is always there to read.
    const Image& Pixels() const {
        if (painting_) FinishPainting();
        if (released_) Repaint();
        return image_;
    }
    /// True when there are valid pixels to draw. Waits for a painting in progress as Pixels()
    /// does, but never paints released pixels again: renderers ask it every frame.
    bool HasPixels() const;
    /// Frees the CPU copy of a painted texture (or one made with a repaint function) whose
    /// pixels are valid, keeping its size; the renderers call it once the GPU copy is made.
    /// Pixels() paints them again when they are asked for (a new GL context). No effect on
    /// other textures: their pixels cannot be made again.
    void ReleasePixels();
    /// True while the CPU copy is released.
    bool PixelsReleased() const { return released_; }
    /// Replaces the pixels (size may change); the GPU copy is refreshed on next use.
    void SetPixels(Image image);
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    /// Renewed whenever the pixels are replaced, never shared with other content
    /// (NextContentVersion).
    uint64_t Version() const { return version_; }
    /// Renderer-owned GPU state; opaque to everyone else.
    struct GpuState;
    mutable std::shared_ptr<GpuState> gpu;

  private:
    void FinishPainting() const;
    void Repaint() const;

    mutable Image image_;
    mutable std::unique_ptr<BackgroundTask<Image>> painting_;
    // What paints a painted texture's pixels again after ReleasePixels; empty for the others.
    std::function<Image()> repaint_;
    mutable bool released_ = false;
    // The size a painting or a released copy will have.
    mutable int paintingWidth_ = 0, paintingHeight_ = 0;
    uint64_t version_ = NextContentVersion();
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace lr
