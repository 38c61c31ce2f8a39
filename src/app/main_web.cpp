// The browser build's entry point. The page owns the loop: every animation frame the browser
// calls back into one frame of the game, so nothing here blocks.
//
// Saved data lives in /data (IndexedDB, loaded before main by durable_storage_web.js), the
// screenshot in /cache (memory only). The game fills the page's canvas; its size follows the
// canvas's size on the page.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/core/scene_object.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"

namespace {

std::unique_ptr<lr::GameApp> app;
bool started = false;
std::string status;

void Frame(void*) {
    if (!started) {
        started = true;
        if (app->Start() != 0) {
            lr::Log("the game could not start in this browser (WebGL 2 is needed)");
            emscripten_cancel_main_loop();
            return;
        }
    }
    if (!app->LoopFrame()) {
        app->Finish();
        emscripten_cancel_main_loop();
    }
}

}  // namespace

/// The run as the page sees it: the report's fields plus the player car's place and heading.
/// For the page's own tests; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_status() {
    if (!app || !started) return "{}";
    nlohmann::json j = nlohmann::json::parse(app->ReportJson(), nullptr, false);
    if (lr::PlayerController* player = lr::PlayerController::Instance.Get()) {
        j["playerX"] = player->Object().Position().x;
        float yaw = player->Object().EulerAngles().y;  // [0, 360): left turns read above 180
        j["playerYaw"] = yaw > 180 ? yaw - 360 : yaw;
    }
    status = j.dump();
    return status.c_str();
}

/// Where the active button called `name` is, as {"x","y"} in drawable pixels (what touches and
/// clicks are read in), or null when no such button is on screen. For the page's own tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_button_center(const char* name) {
    status = "null";
    if (app && started) {
        if (lr::UiButton* button = lr::FindActiveButton(app->GetEngine().GetScene(), name)) {
            lr::Vec2 centre = button->ScreenCenter();
            status = nlohmann::json{{"x", centre.x}, {"y", centre.y}}.dump();
        }
    }
    return status.c_str();
}

int main() {
    lr::Options options;
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) ==
            EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        options.width = static_cast<int>(std::lround(cssWidth));
        options.height = static_cast<int>(std::lround(cssHeight));
    }
    options.dataDir = "/data";
    options.cacheDir = "/cache";
    app = std::make_unique<lr::GameApp>(options);
    // Zero frames per second: the browser's animation-frame rate. The first callback starts
    // the game, so the window's swap interval applies to a loop that exists.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
    return 0;
}
