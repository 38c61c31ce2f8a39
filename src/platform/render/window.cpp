/*
 * Opens an SDL window with an OpenGL ES 3.0 context and turns SDL's events into calls on Input.
 * Create builds the Window in steps and returns null when one fails, leaving the destructor to
 * undo whatever was already made. PollEvents drains the event queue, converts positions to
 * drawable pixels so that input and drawing share one coordinate space, and raises flags that the
 * Take methods hand out once and then clear. SwapBuffers presents a frame; with the offscreen
 * driver it also carries a fence from each call to the next.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "platform/render/gl.h"
#include "platform/render/surface_pixels.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Writes `key` only when it returns true, so the caller has to test the result before reading it.
// Both Enter keys give one Key, and so do Escape and the Android back button.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_DELETE:
            key = Key::Delete;
            return true;
        case SDLK_HOME:
            key = Key::Home;
            return true;
        case SDLK_END:
            key = Key::End;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        default:
            return false;
    }
}

// SDL reads these attributes while it creates the window and the context, so they have to be set
// before SDL_CreateWindow. The reset first drops whatever an earlier attempt had set.
void SetEsContextAttributes(int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // Touches are read as fingers; SDL's synthetic mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The same in the other direction: a mouse click turned into a finger event would be fed
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Logf("cannot open a window: SDL video failed to start (%s)", SDL_GetError());
        return nullptr;
    }
    // Made only after SDL_InitSubSystem has succeeded, because the destructor calls
    // SDL_QuitSubSystem and the two must stay paired. The constructor is private, which rules out
    // std::make_unique.
    std::unique_ptr<Window> w(new Window());

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Prefer a 24-bit depth buffer; some drivers only offer 16.
    for (int depthBits : {24, 16}) {
        SetEsContextAttributes(depthBits);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!w->window_) break;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) break;
        // The window was made with the refused depth, so the next round needs a window of its own.
        // Clearing the pointer keeps ~Window from destroying this one a second time.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_) {
        Logf("cannot open a %dx%d window: %s (video driver %s)", options.width, options.height,
             SDL_GetError(), SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        return nullptr;  // ~Window releases the video subsystem
    }
    if (!w->context_) {
        Logf("cannot create an OpenGL ES 3.0 context: %s (video driver %s)", SDL_GetError(),
             SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) {
        Logf("cannot make the OpenGL ES context current: %s", SDL_GetError());
        return nullptr;
    }
    // With vsync off, setting interval 0 also succeeds; the last test keeps vsync_ false in that
    // case.
    w->vsync_ = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name may be null, and a string_view must not be built from null.
    w->offscreen_ = driver && std::string_view(driver) == "offscreen";
    // Offscreen the answer is already known, so PreserveSurfacePixels is not called.
    w->keepsPixels_ = w->offscreen_ || PreserveSurfacePixels();

    GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A limit the driver leaves unset stays 0 and pulls the result down to 0. With a renderbuffer
    // limit of 8192, a texture limit of 4096 and a viewport of 16384 by 16384, the result is 4096.
    w->maxDrawableSide_ = std::max(0, std::min({renderbuffer, texture, viewport[0], viewport[1]}));

    // glGetString returns null on an error, and a std::string built from null is undefined
    // behaviour, hence the "?" below.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glDescription_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    return w;
}

// The order matters: the fence is deleted while its context still exists, the context goes before
// its window, and the video subsystem goes last. Each handle is tested because Create also
// destroys half-built windows.
Window::~Window() {
    if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Falls back to the size in points when SDL reports an empty drawable. The result can still be
// zero, so code that divides by it needs its own check.
Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
    if (!offscreen_) return;
    // An offscreen surface is never presented, so a swap does not wait for any frame: without
    // a limit the software rasteriser queues frame after frame and memory grows by megabytes a
    // frame. Waiting for the frame before this one keeps one frame drawing while the next is
    // prepared; the first frame is waited for in full, so it is drawn when its swap returns.
    if (previousFrame_) {
        auto fence = static_cast<GLsync>(previousFrame_);
        // The flush bit makes sure the fence itself gets submitted; otherwise the wait might have
        // nothing to end it. The limit is in nanoseconds, so this waits five seconds at most.
        GLenum waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
        glDeleteSync(fence);
        // When the fence gave no answer, waiting for all submitted work still keeps frames from
        // piling up.
        if (waited == GL_TIMEOUT_EXPIRED || waited == GL_WAIT_FAILED) glFinish();
    } else {
        glFinish();
    }
    // The fence covers the commands issued before it, this frame's included. Swap 1 finishes fully
    // and leaves fence 1, swap 2 waits for fence 1 and leaves fence 2, and swap 3 waits for fence
    // 2.
    previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Scales each axis by itself. With a window of 720 by 1280 points and a drawable of 1440 by 2560
// pixels, (100, 50) becomes (200, 100). A window side of zero uses a factor of 1 instead of
// dividing by zero.
Vec2 Window::ToDrawable(float windowX, float windowY) const {
    Vec2 drawable = DrawableSize(), points = WindowSize();
    float sx = points.x > 0 ? drawable.x / points.x : 1.0f;
    float sy = points.y > 0 ? drawable.y / points.y : 1.0f;
    return {windowX * sx, windowY * sy};
}

// A quit or close request only lowers the result; the loop goes on, so events queued behind it
// still reach `input`.
bool Window::PollEvents(Input& input) {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                // SDL can report one resize as both events. Raising the flags twice does no harm,
                // because each Take method returns true once however often its flag was set.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    resized_ = pictureLost_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         e.window.event == SDL_WINDOWEVENT_SHOWN ||
                         e.window.event == SDL_WINDOWEVENT_RESTORED ||
                         e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    pictureLost_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    keepRunning = false;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                         e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input.FeedFocusLost();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pictureLost_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // A phone's home button: the app leaves the screen.
                input.FeedFocusLost();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // This `break` leaves the switch, not the polling loop. Mouse events that SDL
                // derives from touches are dropped here as well, in addition to the hint set in
                // Create.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.FeedPointerDown(ToDrawable(float(e.button.x), float(e.button.y)));
                else
                    input.FeedPointerUp(ToDrawable(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // While a finger holds the pointer, mouse motion must not pull it elsewhere.
                if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
                input.FeedPointerMove(ToDrawable(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down drives the pointer until it lifts.
                Vec2 size = DrawableSize();
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the drawable size and bypass ToDrawable: 0.5 across a 720 pixel wide drawable is
                // 360.
                Vec2 pos{e.tfinger.x * size.x, e.tfinger.y * size.y};
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown_) break;
                    fingerDown_ = true;
                    // Meaningful only while fingerDown_ is true; the tests below check that flag
                    // before comparing ids.
                    fingerId_ = e.tfinger.fingerId;
                    input.FeedPointerDown(pos);
                } else if (fingerDown_ && e.tfinger.fingerId == fingerId_) {
                    if (e.type == SDL_FINGERMOTION) {
                        input.FeedPointerMove(pos);
                    } else {
                        // Frees the pointer for the next finger that goes down. A second finger
                        // already resting on the screen does not take over, since its own down
                        // event was ignored.
                        fingerDown_ = false;
                        input.FeedPointerUp(pos);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key;
                // Keys without a mapping are ignored. Repeats that SDL sends for a held key are
                // not filtered, so FeedKey can see several downs before one up.
                if (MapKey(e.key.keysym.sym, key)) input.FeedKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                // The UTF-8 text lives inside `e`, which the next SDL_PollEvent overwrites.
                input.FeedText(e.text.text);
                break;
            default:
                break;
        }
    }
    return keepRunning;
}

// Reads and clears the flag, so several resizes between two calls are reported as one.
// pictureLost_ is left alone and has to be taken separately.
bool Window::TakeResized() {
    bool r = resized_;
    resized_ = false;
    return r;
}

bool Window::TakePictureLost() {
    bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
}

// `mode` is uninitialised until SDL fills it, so its rate may be tested only after the query has
// succeeded. SDL reports an unknown rate as 0, which also ends in the fallback.
int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// While text input is stopped SDL sends no SDL_TEXTINPUT events, so PollEvents feeds no text; key
// events still arrive.
void Window::SetTextInputActive(bool active) {
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace lr
