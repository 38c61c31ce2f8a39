#pragma once
// An engine drawing into the shared offscreen window, with helpers to read pixels back.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/image/image.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "support/offscreen_gl.h"

namespace lr::testing {

class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        window_ = OffscreenWindow(&why);
        if (!window_) GTEST_SKIP() << why;
        engine.SetScreenSize(window_->DrawableSize());
        engine.AddSystem(render);
        engine.AddSystem(capture);
    }
    void TearDown() override {
        engine.RemoveSystem(capture);
        engine.RemoveSystem(render);
    }

    Scene& GetScene() { return engine.GetScene(); }

    /// A camera at `position` looking along +Z (pitched by `pitch` degrees, down positive).
    Camera& AddCamera(Vec3 position = {}, float pitch = 0) {
        SceneObject& o = GetScene().CreateObject("Camera");
        o.SetTag("MainCamera");
        o.SetPosition(position);
        o.SetEulerAngles({pitch, 0, 0});
        return o.AddComponent<Camera>();
    }

    /// Runs one frame and returns what it drew (rows top to bottom).
    Image RenderFrame() {
        Image result;
        capture.Request([&](Image image) { result = std::move(image); });
        engine.Frame(1.0f / 60.0f);
        return result;
    }

    static Color PixelAt(const Image& image, int x, int y) {
        auto p = image.Pixel(x, y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    static Color Center(const Image& image) {
        return PixelAt(image, image.width / 2, image.height / 2);
    }
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }
    static float ColorDistance(Color a, Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }

    Engine engine;
    RenderSystem render;
    ScreenCapture capture;

  private:
    Window* window_ = nullptr;
};

}  // namespace lr::testing
