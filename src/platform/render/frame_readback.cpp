#include "platform/render/frame_readback.h"

#include <cstring>
#include <utility>

#include "platform/render/screen_capture.h"
#include "platform/system/log.h"

namespace lr {
namespace {

#ifndef __EMSCRIPTEN__
/// GL rows run bottom to top; images top to bottom. The frame is opaque whatever alpha the
/// blending left in the buffer.
Image FromBottomUpRows(const uint8_t* pixels, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    image.rgba.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row,
                    pixels + static_cast<size_t>(height - 1 - y) * row, row);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}
#endif

}  // namespace

FrameReadback::~FrameReadback() {
    Finish();
}

void FrameReadback::Start(int width, int height, std::vector<SceneCapture::Slot> slots) {
    Finish();
    if (slots.empty()) return;
    slots_ = std::move(slots);
    width_ = width;
    height_ = height;
#ifndef __EMSCRIPTEN__
    // A read that waits for the pixels would stall the frame until the rasteriser has drawn
    // everything before it: the copy into a buffer is queued instead, and read a frame later.
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr,
                 GL_STREAM_READ);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    copied_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (glGetError() == GL_NO_ERROR && copied_) {
        // Flushed, so a later frame's zero-timeout check can find the copy done.
        glFlush();
        stage_ = Stage::Copying;
        return;
    }
    Release();
#endif
    Image frame = ScreenCapture::ReadFramebuffer(width, height);
    if (!frame.IsValid()) Log("screen capture failed: the frame could not be read");
    Deliver(std::move(frame));
}

void FrameReadback::Poll() {
    if (stage_ == Stage::Copying) {
        GLenum state = glClientWaitSync(copied_, 0, 0);
        if (state == GL_TIMEOUT_EXPIRED) return;
        if (state == GL_WAIT_FAILED || !MapAndConvert()) {
            Release();
            Log("screen capture failed: the frame could not be read back");
            Deliver({});
            return;
        }
    }
    if (stage_ != Stage::Converting) return;
    if (std::optional<Image> image = converting_.TryTake()) {
        Release();
        Deliver(std::move(*image));
    }
}

void FrameReadback::Finish() {
    if (stage_ == Stage::Copying) {
        GLenum state = glClientWaitSync(copied_, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
        if (state == GL_TIMEOUT_EXPIRED || state == GL_WAIT_FAILED || !MapAndConvert()) {
            Release();
            Log("screen capture failed: the frame could not be read back");
            Deliver({});
            return;
        }
    }
    if (stage_ != Stage::Converting) return;
    std::optional<Image> image = converting_.Take();
    Release();
    Deliver(image ? std::move(*image) : Image{});
}

bool FrameReadback::MapAndConvert() {
#ifdef __EMSCRIPTEN__
    return false;  // never started: WebGL reads the frame at once
#else
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
    const void* mapped = glMapBufferRange(
        GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(width_) * height_ * 4, GL_MAP_READ_BIT);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!mapped) return false;
    // The mapping stays valid, and untouched by GL, until Release unmaps it after the worker
    // is done with it.
    stage_ = Stage::Converting;
    converting_.Start([pixels = static_cast<const uint8_t*>(mapped), w = width_, h = height_] {
        return FromBottomUpRows(pixels, w, h);
    });
    return true;
#endif
}

void FrameReadback::Release() {
#ifndef __EMSCRIPTEN__
    if (stage_ == Stage::Converting) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
#endif
    if (copied_) glDeleteSync(copied_);
    copied_ = nullptr;
    // A capture is taken once a run: its buffer is not worth keeping.
    if (buffer_) glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    stage_ = Stage::Idle;
}

void FrameReadback::Deliver(Image image) {
    std::vector<SceneCapture::Slot> slots = std::move(slots_);
    slots_.clear();
    SceneCapture::Fill(slots, std::move(image));
}

}  // namespace lr
