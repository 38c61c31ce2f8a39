#pragma once
// Reading a drawn frame back to the CPU without making the frame wait for the GPU.

#include <cstdint>
#include <vector>

#include "platform/core/background_task.h"
#include "platform/image/image.h"
#include "platform/render/gl.h"
#include "platform/render/scene_capture.h"

namespace lr {

/// Copies the current framebuffer into a pixel buffer on the GPU's timeline (the copy is
/// queued behind the frame's drawing, so the frame goes on), then, in a later frame that
/// finds the copy done, maps that buffer and turns it into an image on the background
/// worker, and hands the image to the slots it was taken for. One read at a time; a new one
/// finishes the one before first. Needs the GL context that drew the frame to be current in
/// every call, the destructor included.
class FrameReadback {
  public:
    FrameReadback() = default;
    FrameReadback(const FrameReadback&) = delete;
    FrameReadback& operator=(const FrameReadback&) = delete;
    /// Finishes a read still on its way, so its slots get their picture.
    ~FrameReadback();

    /// Starts reading `width` x `height` from the bottom-left of the current framebuffer for
    /// `slots`. Where the GL cannot read into a buffer (WebGL has no read mapping) or the read
    /// fails to start, the pixels are read at once instead.
    void Start(int width, int height, std::vector<SceneCapture::Slot> slots);
    /// Once a frame: moves a read on when its next step is ready, without waiting.
    void Poll();
    /// Completes the read on the way now, waiting for the GPU if it must.
    void Finish();
    /// True from Start until the slots have their picture.
    bool Busy() const { return stage_ != Stage::Idle; }

  private:
    enum class Stage { Idle, Copying, Converting };

    void Deliver(Image image);
    void Release();
    bool MapAndConvert();

    Stage stage_ = Stage::Idle;
    GLuint buffer_ = 0;
    GLsync copied_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<SceneCapture::Slot> slots_;
    BackgroundTask<Image> converting_;
};

}  // namespace lr
