#include "platform/render/screen_capture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/image/png.h"
#include "platform/render/gl.h"
#include "platform/system/log.h"

namespace lr {
namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Write beside the target and rename, so a reader never sees half a picture.
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

void ScreenCapture::Request(std::function<void(Image)> callback) {
    if (callback) pending_.push_back(std::move(callback));
}

void ScreenCapture::RequestToFile(std::string path, std::function<void(bool)> done) {
    Request([path = std::move(path), done = std::move(done)](Image image) {
        bool ok = false;
        if (image.IsValid()) {
            std::vector<uint8_t> png = EncodePng(image, PngChannels::Rgb);
            ok = !png.empty() && WriteFile(path, png);
            if (!ok) Logf("screenshot not saved: cannot write %s", path.c_str());
        }
        if (done) done(ok);
    });
}

Image ScreenCapture::ReadFramebuffer(int width, int height) {
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0) return {};
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR) return {};
    // GL rows run bottom to top; images top to bottom.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = image.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The frame is opaque whatever alpha the blending left in the buffer.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void ScreenCapture::OnInput(Engine& engine) {
    if (!pending_.empty()) engine.RequestFreshPicture();
}

void ScreenCapture::OnEndOfFrame(Engine& engine) {
    if (pending_.empty()) return;
    // Nothing was drawn this frame (asked for after the render phase): the next frame draws.
    if (!engine.PictureDrawn()) {
        engine.RequestFreshPicture();
        return;
    }
    auto requests = std::move(pending_);
    pending_.clear();
    // What was drawn: the engine's screen size, within the drawable that holds it.
    int width = static_cast<int>(engine.ScreenSize().x);
    int height = static_cast<int>(engine.ScreenSize().y);
    int drawableWidth = 0, drawableHeight = 0;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(w, &drawableWidth, &drawableHeight);
    if (drawableWidth > 0 && drawableHeight > 0) {
        width = std::min(width, drawableWidth);
        height = std::min(height, drawableHeight);
    }
    Image image = ReadFramebuffer(width, height);
    if (!image.IsValid()) Log("screen capture failed: no GL context to read the frame from");
    for (size_t i = 0; i < requests.size(); ++i)
        requests[i](i + 1 < requests.size() ? image : std::move(image));
}

}  // namespace lr
