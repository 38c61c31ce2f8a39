#pragma once
// A headless engine with the leaderboard client on a service holder, the leaderboard panel on a
// canvas, and (unless a test asks otherwise) a real leaderboard server on a free loopback port.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/screens/leaderboard_screen.h"
#include "content/screens/screen_widgets.h"
#include "leaderboard/leaderboard_manager.h"
#include "leaderboard/leaderboard_view_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "server/server_fixture.h"
#include "services/score_manager.h"
#include "services/services_manager.h"

namespace lr::leaderboard_test {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr const char* kWriteCode = "tKq81nVwU0yZbQe5RmXo3JcLg7HsDa2FiPu9T4lNrEjB";
inline constexpr const char* kReadCode = "5a1f0c9e7b3d2468ace0f1b2";

/// An address on loopback where nothing listens (a port bound and closed again).
inline std::string DeadBaseUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/lb/";
}

class LeaderboardTest : public ::testing::Test {
  protected:
    /// Starts the real server; call before Build() (tests of a dead or odd server skip it).
    void StartServer() {
        leaderboard::ServerSettings settings;
        settings.boards = {{kWriteCode, kReadCode}};
        settings.ratePerSecond = 0;
        server.emplace(settings, dir.File("board.db"));
        baseUrl = server->Base();
    }

    void SetUp() override {
        store = std::make_unique<PreferenceStore>(dir.File("preferences.json"));
        PreferenceStore::Override(store.get());
        engine = std::make_unique<Engine>();
        engine->AddSystem(ui);
    }
    void TearDown() override {
        engine.reset();
        PreferenceStore::Override(nullptr);
        store.reset();
    }

    /// Builds the service holder (score store, leaderboard client on `baseUrl`, registry) and
    /// the leaderboard panel on a 720 x 1280 canvas; runs one frame.
    void Build() {
        Scene& scene = engine->GetScene();
        SceneObject& holder = scene.CreateObject("Services");
        holder.SetActive(false);
        score = &holder.AddComponent<ScoreManager>();
        client = &holder.AddComponent<LeaderboardManager>();
        client->baseUrl = baseUrl;
        client->leaderboardPrivateCode = kWriteCode;
        client->leaderboardPublicCode = kReadCode;
        client->requestTimeout = 2;
        client->connectTimeout = 1;
        ServicesManager& registry = holder.AddComponent<ServicesManager>();
        registry.scoreManager = score;
        registry.leaderboardManager = client;
        holder.SetActive(true);

        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>().referenceResolution = {720, 1280};
        kit.emplace(scene);
        view = &BuildLeaderboardScreen(*kit, canvasObject);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kDt);
    }
    /// Frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt)) + 1); }
    /// Steps frames (with a short real pause each, for the network) until `done` holds or
    /// `limit` of real time has passed; true when it held.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Steps frames for `limit` of real time (what a player waits while nothing should come).
    void FramesFor(std::chrono::milliseconds limit) {
        FramesUntil([] { return false; }, limit);
    }

    /// A press and release at the centre of the tappable element `name`, as a player's tap.
    void Tap(const std::string& name) {
        UiRect* rect = FindActiveTappable(engine->GetScene(), name);
        ASSERT_NE(rect, nullptr) << "no active element " << name;
        const Vec2 at = rect->ScreenCenter();
        engine->GetInput().FeedPointerDown(at);
        Frames(1);
        engine->GetInput().FeedPointerUp(at);
        Frames(1);
    }
    void Type(const std::string& text) {
        engine->GetInput().FeedText(text);
        Frames(1);
    }
    /// Opens the panel the way the menu's leaderboard button does.
    void Open() {
        view->Object().SetActive(true);
        view->OnShow();
    }

    /// Posts straight to the server, as another player's game would.
    void PostAs(const std::string& escapedName, int score) {
        ASSERT_EQ(server->Get(std::string("/lb/") + kWriteCode + "/add-pipe/" + escapedName + "/" +
                              std::to_string(score)),
                  200);
    }
    std::string BoardText() {
        std::string body;
        EXPECT_EQ(server->Get(std::string("/lb/") + kReadCode + "/pipe", &body), 200);
        return body;
    }

    static bool Shown(const Handle<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Handle<T>& c) {
        return c && c->Object().ActiveInHierarchy();
    }

    leaderboard::test::TempDir dir;
    std::optional<leaderboard::test::RunningServer> server;
    std::string baseUrl = "http://127.0.0.1:1/lb/";
    std::unique_ptr<PreferenceStore> store;
    UiSystem ui;
    std::unique_ptr<Engine> engine;
    std::optional<ScreenWidgets> kit;
    ScoreManager* score = nullptr;
    LeaderboardManager* client = nullptr;
    LeaderboardViewController* view = nullptr;
};

}  // namespace lr::leaderboard_test
