#include "app/game_app.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/autopilot.h"
#include "app/run_recorder.h"
#include "content/scenes.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/storage/file_io.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"
#include "platform/system/paths.h"
#include "platform/system/stop_signals.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lr {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)), startedAt_(Clock::now()) {}

GameApp::~GameApp() {
    // The scene goes first: its objects still talk to the systems and the audio device.
    engine_.reset();
    systems_.clear();
    audio_.reset();
    window_.reset();
}

bool GameApp::Prepare() {
    if (!options_.dataDir.empty()) SetDataDirectory(options_.dataDir);
    if (!options_.cacheDir.empty()) SetCacheDirectory(options_.cacheDir);

    std::vector<ScriptAction> actions;
    bool wantsPictures = false;
    if (!options_.scriptFile.empty()) {
        std::optional<std::string> text = ReadWholeFile(options_.scriptFile);
        if (!text) {
            Logf("cannot read the script '%s'", options_.scriptFile.c_str());
            refusedStatus_ = 2;
            return false;
        }
        ScriptLimits limits;
        limits.width = static_cast<float>(options_.width);
        limits.height = static_cast<float>(options_.height);
        ScriptParseResult parsed = ParseScript(*text, limits);
        if (!parsed.Ok()) {
            Logf("script '%s' refused: %s", options_.scriptFile.c_str(), parsed.error.c_str());
            refusedStatus_ = 2;
            return false;
        }
        actions = std::move(parsed.actions);
        for (const auto& a : actions) wantsPictures |= a.verb == ScriptVerb::Screenshot;
    }

    // Headless runs draw only when a picture is asked for, and then without any display.
    bool graphics = !options_.headless || wantsPictures;
    // Stop signals are ours (StopSignals in Run): SDL would turn them into a quit event that a
    // headless run never reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    if (options_.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (graphics) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    engine_ = std::make_unique<Engine>();
    engine_->SetScreenSize(
        {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    if (graphics) {
        WindowOptions wo;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.fullscreen = options_.fullscreen;
        wo.vsync = !options_.headless;
        window_ = Window::Create(wo);
        if (!window_) return false;
        Vec2 drawable = window_->DrawableSize();
        auto limit = static_cast<float>(window_->MaxDrawableSide());  // 0: the driver did not say
        if (limit > 0 && (drawable.x > limit || drawable.y > limit)) {
            Logf("--size %dx%d is above what this GPU draws (%d pixels a side)", options_.width,
                 options_.height, window_->MaxDrawableSide());
            refusedStatus_ = 2;
            return false;
        }
        engine_->SetScreenSize(drawable);
        engine_->SetSurfaceKeepsPixels(window_->KeepsPixels());
    }

    // Opened after the first frame is on screen (Run): probing the sound system takes about a
    // tenth of a second, and nothing plays before the first frame.
    audio_ = std::make_unique<SdlMixerDevice>();

    auto physics = std::make_unique<PhysicsSystem>();
    auto ui = std::make_unique<UiSystem>();
    engine_->AddSystem(*physics);
    engine_->AddSystem(*ui);
    // Without a window the renderer draws nothing but still ages particle effects, and the
    // capture reports that there is no picture.
    auto render = std::make_unique<RenderSystem>();
    render_ = render.get();
    ui->UseRenderSystem(*render);
    if (window_)
        ui->SetTextInputHandler(
            [w = window_.get()](bool active) { w->SetTextInputActive(active); });
    engine_->AddSystem(*render);
    auto captureSystem = std::make_unique<ScreenCapture>();
    engine_->AddSystem(*captureSystem);
    ScreenCapture* capture = captureSystem.get();
    systems_.push_back(std::move(physics));
    systems_.push_back(std::move(ui));
    systems_.push_back(std::move(render));
    systems_.push_back(std::move(captureSystem));
    if (!actions.empty()) {
        ScriptHooks hooks;
        Engine* engine = engine_.get();
        hooks.buttonCentre = [engine](const std::string& name) -> std::optional<Vec2> {
            if (UiRect* r = FindActiveTappable(engine->GetScene(), name)) return r->ScreenCenter();
            return std::nullopt;
        };
        hooks.screenshot = [capture](const std::string& file) { capture->RequestToFile(file); };
        hooks.quit = [this] { quit_ = true; };
        script_.emplace(std::move(actions), std::move(hooks));
    }

    GameContent content;
    content.audio = audio_.get();
    content.leaderboardUrl = options_.leaderboardUrl;
    content.noAds = options_.noAds;
    content.adFill = options_.adFill;
    content.adLatency = options_.adLatency;
    RegisterScenes(*engine_, content);
    recorder_ = std::make_unique<RunRecorder>(*engine_);
    if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(*engine_);
    return engine_->LoadSceneNow("Gameplay");
}

void GameApp::RunFrame(float dt, float realDt) {
    Input& input = engine_->GetInput();
    // The script's clock runs on while the game is paused, so a script can resume it.
    scriptTime_ += dt;
    if (script_) script_->BeforeFrame(scriptTime_, input, engine_->ScreenSize());
    if (autopilot_) autopilot_->BeforeFrame(input);
    auto start = Clock::now();
    engine_->Frame(dt, realDt);
    loopStats_.Add(MillisecondsSince(start));
    recorder_->AfterFrame();
    ++frames_;
}

int GameApp::Start() {
    if (Prepare()) return 0;
    // Refused input (script, size) or else no graphics.
    return refusedStatus_ != 0 ? refusedStatus_ : 1;
}

int GameApp::Run() {
    StopSignals stopSignals;
    if (int status = Start(); status != 0) return status;
    for (;;) {
        if (int signal = stopSignals.Received()) {
            Logf("%s: stopping after frame %lld", StopSignals::Name(signal), frames_);
            break;
        }
        if (!LoopFrame()) break;
    }
    return Finish();
}

bool GameApp::LoopFrame() {
    if (quit_ || engine_->QuitRequested()) return false;
    if (options_.frames >= 0 && frames_ >= options_.frames) return false;
    if (window_) {
        if (!window_->PollEvents(engine_->GetInput())) return false;
        if (window_->TakeResized()) engine_->SetScreenSize(window_->DrawableSize());
        if (window_->TakePictureLost()) engine_->RequestFreshPicture();
    }
    auto now = Clock::now();
    auto realDt =
        frames_ == 0
            ? options_.dt
            : static_cast<float>(std::chrono::duration<double>(now - lastFrameAt_).count());
    lastFrameAt_ = now;
    if (options_.headless) {
        RunFrame(options_.dt, options_.dt);
        // Headless frames run far ahead of real time, but a reply from the network takes real
        // time: while one is awaited, game time goes at the real pace, so a script's next step
        // sees the same replies however loaded the machine is.
        if (HttpClient::RequestsInFlight() > 0) {
            auto frame = std::chrono::duration<double>(options_.dt);
            auto spent = Clock::now() - now;
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
    } else {
        // A stall (window dragged, debugger, a hidden browser tab) must not become one giant
        // simulation step.
        RunFrame(std::min(realDt, 0.1f), realDt);
    }
    // A frame that drew nothing leaves the last picture on screen: no swap. The software
    // rasteriser draws inside the swap, so a drawn frame's cost ends after it.
    const bool drawn = engine_->PictureDrawn();
    if (window_ && drawn) window_->SwapBuffers();
    double frameMs = MillisecondsSince(now);
    stats_.Add(frameMs);
    if (drawn)
        drawnStats_.Add(frameMs);
    else
        ++reusedFrames_;
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = MillisecondsSince(startedAt_);
        audio_->Open();
    }
    if (!options_.headless && window_) PaceFrame(now, drawn);
    return true;
}

void GameApp::PaceFrame(Clock::time_point frameStart, bool swapped) {
#if defined(__EMSCRIPTEN__)
    // The browser's animation frames pace the loop; sleeping would only block its page.
    (void)frameStart;
    (void)swapped;
#else
    // Vsync paces swapped frames. Without vsync a frame sleeps to the target frame rate (none:
    // unlimited); a frame that was not swapped sleeps at least to the display's, so a still
    // picture never spins the loop.
    double period = 0;
    if (!window_->VsyncEnabled() && engine_->TargetFrameRate() > 0)
        period = 1.0 / engine_->TargetFrameRate();
    else if (!swapped)
        period = 1.0 / window_->RefreshRate();
    auto budget = std::chrono::duration<double>(period);
    auto spent = Clock::now() - frameStart;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
#endif
}

int GameApp::Finish() {
    std::string missing;
    std::string failure;
    if (!PreferenceStore::Instance().Flush(&failure))
        missing = "the preferences (" + PreferenceStore::Instance().File().string() + ": " +
                  failure + ")";
    if (!options_.reportFile.empty()) {
        std::string json = ReportJson();
        if (!WriteWholeFile(options_.reportFile, json, failure))
            missing += (missing.empty() ? "the report (" : " and the report (") +
                       options_.reportFile + ": " + failure + ")";
    }
    if (missing.empty()) return 0;
    Logf("not written at exit: %s", missing.c_str());
    return kExitNotSaved;
}

std::string GameApp::ReportJson() const {
    return recorder_->ToJson(frames_, stats_, loopStats_, firstFrameMs_, reusedFrames_,
                             &drawnStats_);
}

}  // namespace lr
