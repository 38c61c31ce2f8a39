#pragma once
// A headless engine with the UI system and helpers to build canvases and to tap.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lr::testing {

class UiFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    UiFixture() { engine.AddSystem(ui); }
    ~UiFixture() override { engine.RemoveSystem(ui); }

    Scene& GetScene() { return engine.GetScene(); }

    /// A canvas with the default 720x1280 reference on a screen of `screen` pixels.
    SceneObject& MakeCanvas(Vec2 screen = {720, 1280}, const char* name = "Canvas") {
        engine.SetScreenSize(screen);
        SceneObject& o = GetScene().CreateObject(name);
        o.AddComponent<Canvas>();
        return o;
    }

    /// An element under `parent` anchored at one point.
    SceneObject& MakeRect(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position,
                          Vec2 size) {
        SceneObject& o = GetScene().CreateObject(name, &parent);
        o.AddComponent<UiRect>(anchor, position, size);
        return o;
    }

    /// A button with an image, counting its clicks in `clicks`.
    UiButton& MakeButton(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position,
                         Vec2 size, int* clicks = nullptr) {
        SceneObject& o = MakeRect(parent, name, anchor, position, size);
        o.AddComponent<UiImage>();
        return o.AddComponent<UiButton>([clicks] {
            if (clicks) ++*clicks;
        });
    }

    void Frame() { engine.Frame(kDt); }
    void Press(Vec2 at) {
        engine.GetInput().FeedPointerDown(at);
        Frame();
    }
    void Release(Vec2 at) {
        engine.GetInput().FeedPointerUp(at);
        Frame();
    }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }

    Engine engine;
    UiSystem ui;
};

}  // namespace lr::testing
