#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.0 context, and the event pump that feeds
// Input. Works on a desktop, under xvfb-run and with SDL_VIDEODRIVER=offscreen (no X server).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input.h"

struct SDL_Window;

namespace lr {

/// How the window is made.
struct WindowOptions {
    std::string title = "Lanerush";
    int width = 720;  ///< window size in screen points (pixels when not high-DPI)
    int height = 1280;
    bool fullscreen = false;  ///< desktop-sized fullscreen
    bool resizable = true;
    bool highDpi = true;  ///< ask for a drawable at the display's full resolution
    bool vsync = true;    ///< swap at the display's refresh; not fatal when refused
};

/// One window with its GL context, current on the creating thread for the window's life.
/// Create(), use and destroy it on the frame-loop thread.
class Window {
  public:
    /// Opens the window and makes its GL ES 3.0 context current. When SDL's video, the window
    /// or the context cannot be made, logs one line saying why and returns nullptr (the app
    /// exits with status 1).
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the GL drawable in pixels (what the renderer draws into and Input reports).
    Vec2 DrawableSize() const;
    /// Size of the window in screen points (differs from DrawableSize on high-DPI screens).
    Vec2 WindowSize() const;
    /// Presents the frame drawn since the last swap. Offscreen, where nothing is presented,
    /// it returns once the frame before this one is fully drawn (the very first frame: once
    /// that one is): the rasteriser finishes one frame while the caller prepares the next, and
    /// frames never pile up.
    void SwapBuffers();
    /// Drains the pending events: pointer (left mouse button or the first touch finger, in
    /// drawable pixels from the top-left), keys, typed text. Returns false once the user asked
    /// to quit (window closed); the caller ends the loop.
    bool PollEvents(Input& input);
    /// True once after the drawable size changed (resize, rotation, DPI change).
    bool TakeResized();
    /// True once after something may have spoilt the picture on screen (the window shown,
    /// exposed, restored, maximised or resized, or the app back in the foreground): the next
    /// frame must be drawn even if it would be the same.
    bool TakePictureLost();
    /// The display's refresh rate in frames a second (60 when the driver does not say): the
    /// pace of frames that are not swapped, which no vsync paces.
    int RefreshRate() const;
    /// Starts or stops text input (the on-screen keyboard on phones).
    void SetTextInputActive(bool active);
    /// True when the surface still holds the last frame's pixels when the next frame starts, so
    /// a frame may redraw only what changed: SDL's offscreen driver draws into an EGL pixel
    /// buffer, whose swap leaves its pixels as they are; an EGL window surface keeps them where
    /// its config allows a preserved swap and it took one (PreserveSurfacePixels). False
    /// wherever nothing says so (a window surface's back buffer may come back with anything).
    bool KeepsPixels() const { return keepsPixels_; }
    /// True when vsync was granted.
    bool VsyncEnabled() const { return vsync_; }
    /// The largest drawable side this GL context renders and reads back: the smallest of its
    /// renderbuffer, viewport and texture size limits; 0 when the driver reports none.
    int MaxDrawableSide() const { return maxDrawableSide_; }
    /// The GL_RENDERER and GL_VERSION strings of the context, for logs and reports.
    const std::string& GlDescription() const { return glDescription_; }

  private:
    Window() = default;
    Vec2 ToDrawable(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool offscreen_ = false;
    bool keepsPixels_ = false;
    void* previousFrame_ = nullptr;  // offscreen: the GLsync fence of the last swapped frame
    bool resized_ = false;
    bool pictureLost_ = false;
    bool fingerDown_ = false;
    int64_t fingerId_ = 0;
    int maxDrawableSide_ = 0;
    std::string glDescription_;
};

}  // namespace lr
