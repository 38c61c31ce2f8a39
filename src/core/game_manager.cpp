// GameManager: lifecycle, state machine, music, scene loads, score ticking, screenshot.
// Road streaming is in game_manager_road.cpp, pools and spawning in game_manager_pools.cpp.

#include "core/game_manager.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "core/service_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/engine_statics.h"
#include "platform/image/png.h"
#include "platform/storage/file_io.h"
#include "platform/system/log.h"

namespace lr {

namespace {

void IgnoreGameState(GameState) {}

// The event always holds one do-nothing handler, so a raise never meets an empty list.
Event<GameState> MakeGameStateChanged() {
    Event<GameState> event;
    event.Subscribe(&IgnoreGameState);
    return event;
}

// A crash picture whose shorter side is at least this many pixels is kept at half its size.
constexpr int kHalvedScreenshotSide = 400;

// What the game-over picture is made from, read on the frame thread: the captured picture, or
// the file's bytes to decode, or why there is neither.
struct ScreenshotSource {
    std::optional<Image> captured;
    std::string bytes, path, error;
};

ScreenshotSource ReadScreenshotSource(ShareManager& share) {
    ScreenshotSource source;
    source.path = share.ScreenshotFilePath();
    std::error_code error;
    std::optional<std::string> bytes = ReadWholeFile(source.path, error);
    if (!bytes) {
        source.error = "could not be read (" + error.message() + ")";
        return source;
    }
    // The file this run's capture wrote needs no decoding: its picture is still at hand.
    std::span<const uint8_t> png(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    source.captured = share.TakeScreenshotPicture(png);
    if (!source.captured) source.bytes = std::move(*bytes);
    return source;
}

// The game-over picture shows the screen at under half its size: at half the size the picture
// keeps every detail it can show, in a quarter of the memory (and, without mip levels, is
// sampled more smoothly than the full screen would be). Touches nothing but its input, so it
// may run on the worker.
CrashPicture MakeCrashPicture(ScreenshotSource source) {
    CrashPicture out;
    out.path = std::move(source.path);
    if (!source.error.empty()) {
        out.error = std::move(source.error);
        return out;
    }
    Image picture;
    if (source.captured) {
        picture = std::move(*source.captured);
    } else {
        PngDecodeResult decoded = DecodePng(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(source.bytes.data()), source.bytes.size()));
        if (!decoded.Ok()) {
            out.error = "is not a picture (" + decoded.error + ")";
            return out;
        }
        picture = std::move(*decoded.image);
    }
    if (std::min(picture.width, picture.height) >= kHalvedScreenshotSide)
        picture = picture.Halved();
    out.image = std::move(picture);
    return out;
}

TextureRef ScreenshotTexture(Image picture) {
    auto texture = std::make_shared<Texture>(std::move(picture));
    texture->mipmaps = false;
    texture->wrap = TextureWrap::Clamp;
    return texture;
}

// Shown on the game-over screen when no crash picture can be had.
TextureRef PlaceholderScreenshot() {
    return ScreenshotTexture(Image::Filled(4, 4, 128, 128, 128, 255));
}

TextureRef CrashPictureTexture(CrashPicture picture) {
    if (!picture.error.empty()) {
        Logf("Screenshot %s %s; showing a placeholder", picture.path.c_str(),
             picture.error.c_str());
        return PlaceholderScreenshot();
    }
    return ScreenshotTexture(std::move(picture.image));
}

}  // namespace

Handle<GameManager> GameManager::Instance;
Event<GameState> GameManager::GameStateChanged = MakeGameStateChanged();
bool GameManager::isRestart = false;

namespace {
// The runs of an engine go with it: the next engine starts as a new process would, with no
// ended run and nobody following the state.
const EngineStatics kResetPerEngine([] {
    GameManager::isRestart = false;
    GameManager::GameStateChanged.Clear();
    GameManager::GameStateChanged.Subscribe(&IgnoreGameState);
});
}  // namespace

GameManager::GameManager(const GameManager& other)
    : ComponentOf(other),
      firstPathNumber(other.firstPathNumber),
      minCarOnOnePath(other.minCarOnOnePath),
      maxCarOnOnePath(other.maxCarOnOnePath),
      carSpeed(other.carSpeed),
      minCarDistance(other.minCarDistance),
      survivingTime(other.survivingTime),
      groundColorLerpTime(other.groundColorLerpTime),
      coinFrequency(other.coinFrequency),
      healthFrequency(other.healthFrequency),
      reviveWaitTime(other.reviveWaitTime),
      carFlashingColor(other.carFlashingColor),
      carBurningColor(other.carBurningColor),
      pathTemplate(other.pathTemplate),
      firstPath(other.firstPath),
      leftLampTemplate(other.leftLampTemplate),
      rightLampTemplate(other.rightLampTemplate),
      moneyPackTemplate(other.moneyPackTemplate),
      healthPackTemplate(other.healthPackTemplate),
      carBurningParticleTemplate(other.carBurningParticleTemplate),
      moneyExplodeParticleTemplate(other.moneyExplodeParticleTemplate),
      groundMaterial(other.groundMaterial),
      carTemplates(other.carTemplates),
      listEnvironmentTemplate(other.listEnvironmentTemplate) {}

void GameManager::Awake() {
    if (GameManager* older = Instance.Get(); older && older != this)
        older->GetScene().DestroyImmediate(older->Object());
    Instance = this;
}

void GameManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameManager::Start() {
    GetEngine().SetTargetFrameRate(60);
    if (ScoreManager* score = ScoreService()) score->Reset();
    SetGameState(lr::GameState::Prepare);
    if (CoinManager* coins = CoinService()) coins->ResetCoinsCount();
    isRevived_ = false;

    MeasureFirstPath();
    if (SceneObject* first = firstPath.Get())
        if (auto* path = first->GetComponent<RoadSegment>()) listPathControl.emplace_back(path);

    listEnvironment.assign(listEnvironmentTemplate.size(), EnvironmentData{});

    for (int i = 0; i < firstPathNumber; ++i) CreateNextPath();
    StartRoutine(ChangeGroundColor());
    if (isRestart) PlayingGame();
}

void GameManager::SetGameState(lr::GameState state) {
    if (state == gameState_) return;
    gameState_ = state;
    GameStateChanged.Raise(state);
}

void GameManager::PlayingGame() {
    SetGameState(lr::GameState::Playing);
    StartBackgroundMusic(0.5f);
    // A revive within a second of the death finds the last CountScore still waiting out its
    // second: left running beside the new one, the score would rise twice as fast.
    StopRoutine(countScore_);
    StopRoutine(changeEnvironment_);
    countScore_ = StartRoutine(CountScore());
    changeEnvironment_ = StartRoutine(ChangeEnvironmentIndex());
}

void GameManager::Revive() {
    SetGameState(lr::GameState::Revive);
    StopBackgroundMusic(0.5f);
}

void GameManager::GameOver() {
    PrepareScreenshot();
    SetGameState(lr::GameState::GameOver);
    StopBackgroundMusic(0.5f);
    isRestart = true;
}

void GameManager::SetContinueGame() {
    // The player car's Playing handler reads IsRevived() to put the car back on the road.
    isRevived_ = true;
    PlayingGame();
}

void GameManager::LoadScene(std::string sceneName, float delay) {
    GetEngine().LoadScene(sceneName, delay);
}

void GameManager::StartBackgroundMusic(float delay) {
    StartRoutine(PlayBackgroundMusic(delay));
}

void GameManager::StopBackgroundMusic(float delay) {
    StartRoutine(PauseBackgroundMusic(delay));
}

Routine GameManager::PlayBackgroundMusic(float delay) {
    co_await WaitSeconds{delay};
    // The track is rendered after the first frame is shown, so a quick first press of play can
    // come before it exists: wait for it, and start it if the run still wants music by then.
    SoundManager* sound = SoundService();
    if (sound && !sound->background.clip) {
        while ((sound = SoundService()) && !sound->background.clip) co_await NextFrame{};
        if (gameState_ != lr::GameState::Playing) co_return;
    }
    if (sound) sound->PlayMusic(sound->background, true);
}

Routine GameManager::PauseBackgroundMusic(float delay) {
    co_await WaitSeconds{delay};
    if (SoundManager* sound = SoundService(); sound && sound->background.clip) sound->StopMusic();
}

Routine GameManager::CountScore() {
    while (gameState_ == lr::GameState::Playing) {
        if (ScoreManager* score = ScoreService()) score->AddScore(1);
        co_await WaitSeconds{1.0f};
    }
}

void GameManager::PrepareScreenshot() {
    ShareManager* share = ShareService();
    // Only a picture already in its file: one still on its way is read when the screen asks.
    if (!share || !share->ScreenshotSettled()) return;
    // The decoding and halving go to the worker while the game-over screen waits to show.
    preparedScreenshot_.Start([source = ReadScreenshotSource(*share)]() mutable -> CrashPicture {
        return MakeCrashPicture(std::move(source));
    });
}

TextureRef GameManager::LoadedScrenshot() {
    std::optional<CrashPicture> picture = preparedScreenshot_.Take();
    if (!picture) {
        ShareManager* share = ShareService();
        if (!share) {
            Log("Screenshot: no share service; showing a placeholder");
            return PlaceholderScreenshot();
        }
        // The capture of this crash may still be on its way to the file.
        share->FinishScreenshot();
        picture = MakeCrashPicture(ReadScreenshotSource(*share));
    }
    return CrashPictureTexture(std::move(*picture));
}

TextureRef GameManager::PreparedScreenshotIfDone() {
    std::optional<CrashPicture> picture = preparedScreenshot_.TryTake();
    return picture ? CrashPictureTexture(std::move(*picture)) : TextureRef();
}

}  // namespace lr
