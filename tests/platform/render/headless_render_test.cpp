#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/dynamic_drawable.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Counts its simulation steps; would add a triangle per frame if asked for geometry.
class CountingDrawable final : public ComponentOf<CountingDrawable>, public DynamicDrawable {
  public:
    int simulated = 0, built = 0;
    void Simulate(float) override { ++simulated; }
    void BuildGeometry(const CameraView&, DynamicBatch&) override { ++built; }

  protected:
    void OnEnable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Add(this); }
    void OnDisable() override { GetScene().Extension<LiveList<DynamicDrawable>>().Remove(this); }
};

// Without a current GL context (a headless run), capture reports failure and never crashes;
// the render system keeps simulating effects and draws nothing.
TEST(HeadlessRender, CaptureFailsCleanlyAndEffectsStillAge) {
    // Another test of this process may have made a context current: put it aside.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context) SDL_GL_MakeCurrent(window, nullptr);

    Engine engine;
    RenderSystem render;
    ScreenCapture capture;
    engine.AddSystem(render);
    engine.AddSystem(capture);
    engine.GetScene().CreateObject("Camera").AddComponent<Camera>();
    auto& effect = engine.GetScene().CreateObject("Effect").AddComponent<CountingDrawable>();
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
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(effect.simulated, 2);
    EXPECT_EQ(effect.built, 0);

    if (context) SDL_GL_MakeCurrent(window, context);
}

}  // namespace
}  // namespace lr
