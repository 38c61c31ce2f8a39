#pragma once
// One offscreen GL window shared by the tests of an executable that draw.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/window.h"
#include "platform/system/log.h"

namespace lr::testing {

/// The shared offscreen window (made on first use with SDL_VIDEODRIVER=offscreen, at the size that
/// first use asks for), or nullptr with `why` set when this machine cannot make a GL ES 3 context.
inline Window* OffscreenWindow(std::string* why = nullptr, int width = 640, int height = 360) {
    // Kept for the whole process on purpose: closing it would unload the GL driver before
    // the leak checker runs, leaving the driver's own allocations without a name to suppress.
    static Window* window = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ScopedLogCapture capture;
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.highDpi = false;
        window = Window::Create(options).release();
        if (!window) failure = capture.Lines().empty() ? "no GL context" : capture.Lines().back();
    }
    if (why) *why = failure;
    return window;
}

}  // namespace lr::testing

/// Skips the current test when no offscreen GL context can be made here.
#define LR_REQUIRE_GL()                                                   \
    do {                                                                  \
        std::string why_;                                                 \
        if (!::lr::testing::OffscreenWindow(&why_)) GTEST_SKIP() << why_; \
    } while (0)
