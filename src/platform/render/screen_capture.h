#pragma once
// Reads the finished frame back from the GPU.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/image/image.h"

namespace lr {

/// Captures the frame drawn in this frame's render phase. Requests made at any time before a
/// frame's end-of-frame phase are served in that phase (FrameSystem::OnEndOfFrame), after the
/// overlays were drawn and before the loop driver swaps buffers. A pending request asks for the
/// frame to be drawn in full (Engine::RequestFreshPicture): a picture left on screen from an
/// earlier frame is not in the buffer that is read. One made too late for that frame's render
/// phase, in a frame that drew nothing, is served in the next.
class ScreenCapture final : public FrameSystem {
  public:
    /// `callback` gets the frame as an RGBA image, rows top to bottom. Without a GL context (a
    /// headless run) it gets an empty image and one line is logged.
    void Request(std::function<void(Image)> callback);
    /// Writes the frame as a PNG (RGB) file at `path`. Failures (no GL, an unwritable path)
    /// log one line; `done` (optional) is told whether the file was written.
    void RequestToFile(std::string path, std::function<void(bool)> done = {});
    /// Requests not served yet.
    size_t PendingCount() const { return pending_.size(); }

    void OnInput(Engine& engine) override;
    void OnEndOfFrame(Engine& engine) override;

    /// Reads the current framebuffer (`width` x `height` from the bottom-left) into a
    /// top-to-bottom RGBA image; empty when no GL context is current.
    static Image ReadFramebuffer(int width, int height);

  private:
    std::vector<std::function<void(Image)>> pending_;
};

}  // namespace lr
