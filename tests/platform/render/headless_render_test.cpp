#include "platform/render/screen_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Without a current GL context (a headless run), capture reports failure and never crashes;
// the render system keeps simulating and draws nothing.
TEST(ScreenCaptureHeadless, ReportsAnEmptyImageAndOneLogLine) {
    // Another test of this process may have made a context current: put it aside.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context) SDL_GL_MakeCurrent(window, nullptr);

    Engine engine;
    RenderSystem render;
    ScreenCapture capture;
    engine.AddSystem(render);
    engine.AddSystem(capture);
    int calls = 0;
    bool valid = true;
    bool fileWritten = true;
    capture.Request([&](Image image) {
        ++calls;
        valid = image.IsValid();
    });
    capture.RequestToFile(::testing::TempDir() + "headless.png",
                          [&](bool ok) { fileWritten = ok; });
    {
        ScopedLogCapture log;
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(fileWritten);
    EXPECT_EQ(capture.PendingCount(), 0u);
    EXPECT_EQ(render.Renderer(), nullptr);
    EXPECT_EQ(render.DrawCallsLastFrame(), 0);

    if (context) SDL_GL_MakeCurrent(window, context);
}

}  // namespace
}  // namespace lr
