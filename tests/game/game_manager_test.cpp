// GameManager: first frame, transitions, revive, music and scene timing, score ticking and the
// crash screenshot.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/image/png.h"
#include "platform/storage/file_io.h"
#include "platform/system/log.h"
#include "road_scene.h"

namespace lr::test {
namespace {

using GameManagerTest = RoadScene;

TEST_F(GameManagerTest, FirstFrameAnnouncesPrepareExactlyOnceAndWaitsForPlay) {
    StateRecorder recorder;
    Load();
    // Load leaves the first frame unrun, so the constructed state can still be read here; the
    // recorder is already listening, so an event raised too early would show up in its list.
    EXPECT_EQ(game->GameState(), GameState::GameOver);  // as constructed
    Frames(1);
    EXPECT_EQ(recorder.states, std::vector{GameState::Prepare});
    EXPECT_EQ(GetScene().GetEngine().TargetFrameRate(), 60);
    // Two more seconds at 60 frames a second: Prepare must not be announced again, and nothing may
    // start the run or add a point until PlayingGame is called.
    Frames(120);
    EXPECT_EQ(recorder.states, std::vector{GameState::Prepare});
    EXPECT_EQ(score->Score(), 0);

    game->PlayingGame();
    EXPECT_EQ(recorder.states, (std::vector{GameState::Prepare, GameState::Playing}));
    EXPECT_EQ(score->Score(), 1);  // the first point comes at once
}

TEST_F(GameManagerTest, AfterAGameOverTheFirstFrameGoesPrepareThenPlaying) {
    // The flag is static and is acted on in the first frame, so it has to be set before Start.
    GameManager::isRestart = true;
    StateRecorder recorder;
    std::vector<int64_t> frames;
    // The hook runs inside each state event, so it notes the frame in which the event was raised
    // and not the one in which the test looks.
    recorder.during = [&](GameState) {
        frames.push_back(GetScene().GetEngine().Time().frameCount);
    };
    Start();
    EXPECT_EQ(recorder.states, (std::vector{GameState::Prepare, GameState::Playing}));
    // Both entries are frame 1: Playing follows Prepare within the same frame, with no frame shown
    // in between.
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 1}));
}

TEST_F(GameManagerTest, NoExtraSegmentsStillStartsTheRun) {
    firstPathNumber = 0;
    GameManager::isRestart = true;
    Start();
    EXPECT_EQ(game->GameState(), GameState::Playing);
    // The scene's own first segment is in the list even when no extra ones are asked for, but
    // SegmentsLaid does not count it.
    ASSERT_EQ(game->listPathControl.size(), 1u);
    EXPECT_EQ(&game->listPathControl[0]->Object(), firstPath);
    EXPECT_EQ(game->SegmentsLaid(), 0);
}

TEST_F(GameManagerTest, OneRevivePerRunThenGameOverSetsRestart) {
    Start();
    StateRecorder recorder;
    // Both flags start at the opposite of the expected value, so the test fails if the handler
    // never runs. Playing is raised twice and the later event overwrites the earlier, so the value
    // checked is that of the revive.
    bool revivedAtPlaying = false;
    bool restartSeenByGameOverHandler = true;
    recorder.during = [&](GameState s) {
        if (s == GameState::Playing) revivedAtPlaying = game->IsRevived();
        if (s == GameState::GameOver) restartSeenByGameOverHandler = GameManager::isRestart;
    };
    game->PlayingGame();
    player->TakeDamage(1000);  // first death of the run
    EXPECT_EQ(game->GameState(), GameState::Revive);
    // Revive is not the end of the run, so the restart flag must still be clear here.
    EXPECT_FALSE(GameManager::isRestart);

    game->SetContinueGame();
    EXPECT_TRUE(revivedAtPlaying);
    EXPECT_EQ(game->GameState(), GameState::Playing);
    Frames(90);  // past the protection after the revive
    player->TakeDamage(1000);
    EXPECT_EQ(game->GameState(), GameState::GameOver);
    // This fixes the order inside GameOver: handlers run first and still read false, and the flag
    // is set only afterwards. Setting it before the event would change what the handlers see.
    EXPECT_FALSE(restartSeenByGameOverHandler);
    EXPECT_TRUE(GameManager::isRestart);
    EXPECT_EQ(recorder.states, (std::vector{GameState::Playing, GameState::Revive,
                                            GameState::Playing, GameState::GameOver}));
}

TEST_F(GameManagerTest, GameOverFromReviveSetsRestartAndRepeatedStatesRaiseNothing) {
    Start();
    StateRecorder recorder;
    game->PlayingGame();
    // A second call in the same state must raise no event; the recorder would otherwise hold
    // Playing twice. The doubled GameOver below checks the same for the last state.
    game->PlayingGame();
    game->Revive();
    game->GameOver();
    game->GameOver();
    EXPECT_EQ(recorder.states,
              (std::vector{GameState::Playing, GameState::Revive, GameState::GameOver}));
    EXPECT_TRUE(GameManager::isRestart);
}

TEST_F(GameManagerTest, ANewerControllerReplacesTheOlderAtOnce) {
    Start();
    // A handle turns false when its object is destroyed, so it can be tested after the
    // replacement, where a plain pointer would dangle.
    Handle<SceneObject> olderObject = &game->Object();
    GameManager& newer = GetScene().CreateObject("GameManager 2").AddComponent<GameManager>();
    // No frame is run in between: adding the second component destroys the older controller's
    // object immediately.
    EXPECT_FALSE(olderObject);
    EXPECT_EQ(GameManager::Instance.Get(), &newer);
    GetScene().DestroyImmediate(newer.Object());
    // Destroying the current controller empties Instance; it does not keep pointing at the dead
    // one.
    EXPECT_FALSE(GameManager::Instance);
}

TEST_F(GameManagerTest, MusicStartsAndStopsHalfASecondAfterTheTransition) {
    Start();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "background";
    clip->samples.assign(4410, 0);
    sound->background.clip = clip;

    game->PlayingGame();
    // 29 frames at 60 a second are 0.483 s, just short of the half second; the two after that make
    // 31 frames, or 0.517 s. Checking on both sides of the limit catches a delay that is too short
    // as well as one too long.
    Frames(29);
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    Frames(2);
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);

    game->Revive();
    // Stopping is delayed just like starting, so the music plays on for the first 29 frames of
    // Revive.
    Frames(29);
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
    Frames(2);
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);

    // Without a background clip the routines do nothing.
    sound->background.clip = nullptr;
    game->SetContinueGame();
    // 40 frames are 0.67 s, so the delayed start has come due and found no clip.
    Frames(40);
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
}

TEST_F(GameManagerTest, MusicAskedForBeforeItsTrackIsReadyStartsWhenItArrives) {
    struct Case {
        const char* name;
        bool leavePlaying;  // the run ends before the track is ready
        bool musicOff;
        PlayingState expected;
    };
    const Case cases[] = {
        {"still playing", false, false, PlayingState::Playing},
        {"run over by then", true, false, PlayingState::Stopped},
        {"music switched off", false, true, PlayingState::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag outlives a scene; left set, it would make Start go straight to Playing before
        // the case has arranged its sound.
        GameManager::isRestart = false;
        Start();
        sound->StopMusic();
        sound->background.clip = nullptr;
        // ToggleMusic only flips the setting, so it is called just when the current value differs
        // from the one wanted.
        if (c.musicOff != sound->IsMusicOff()) sound->ToggleMusic();
        game->PlayingGame();
        // 1.5 s is well past the half-second delay, so the music has been asked for while there is
        // no clip to play.
        Frames(90);
        if (c.leavePlaying) {
            game->Revive();
            // Long enough for the delayed stop after leaving Playing to have run before the clip
            // arrives.
            Frames(40);
        }
        EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
        auto clip = std::make_shared<AudioClip>();
        clip->name = "background";
        clip->samples.assign(4410, 0);
        sound->background.clip = clip;
        // One frame is enough for a waiting request to notice the clip; no second half-second
        // delay is added.
        Frames(1);
        EXPECT_EQ(sound->MusicState(), c.expected);
        // Switches the music back on so that the setting does not stay off after this case.
        if (c.musicOff) sound->ToggleMusic();
    }
}

TEST_F(GameManagerTest, LoadSceneWaitsItsDelay) {
    int otherLoads = 0;
    engine->RegisterScene("Upgrade", [&](Scene&) { ++otherLoads; });
    Start();
    game->LoadScene("Upgrade", 0.5f);
    Frames(29);
    EXPECT_EQ(GetScene().Name(), "Gameplay");
    Frames(2);
    EXPECT_EQ(GetScene().Name(), "Upgrade");
    EXPECT_EQ(otherLoads, 1);
    EXPECT_FALSE(GameManager::Instance);  // died with its scene
}

TEST_F(GameManagerTest, ScoreTicksOncePerSecondOnlyWhilePlaying) {
    Start();
    game->PlayingGame();
    EXPECT_EQ(score->Score(), 1);
    // With the first point at frame 0, the next is due after 60 frames: 59 still give 1, 61 give
    // 2, and 121 give 3.
    Frames(59);
    EXPECT_EQ(score->Score(), 1);
    Frames(2);
    EXPECT_EQ(score->Score(), 2);
    Frames(60);
    EXPECT_EQ(score->Score(), 3);

    game->Revive();
    // Three seconds would bring three more points if the tick kept running outside Playing.
    Frames(180);
    EXPECT_EQ(score->Score(), 3);  // no point after leaving Playing

    game->SetContinueGame();  // a revive resumes with a point at once
    EXPECT_EQ(score->Score(), 4);
    Frames(61);
    EXPECT_EQ(score->Score(), 5);
}

TEST_F(GameManagerTest, QuickReviveKeepsOneScoreTick) {
    Start();
    game->PlayingGame();
    Frames(20);
    game->Revive();
    Frames(10);
    // Back to Playing half a second after the last point: the old tick is still waiting.
    game->SetContinueGame();
    EXPECT_EQ(score->Score(), 2);
    // The score is 2 on resuming, and 601 frames are just over 10 s, which adds 10 points for 12.
    // If the old tick also survived, it would add about 10 more.
    Frames(60 * 10 + 1);
    EXPECT_EQ(score->Score(), 12);  // one point a second, not two
}

TEST_F(GameManagerTest, ScreenshotIsDecodedOrAGreyPlaceholder) {
    Start();
    const std::string path = share->ScreenshotFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Image shot = Image::Filled(6, 3, 200, 10, 10, 255);
    std::vector<uint8_t> png = EncodePng(shot);
    ASSERT_TRUE(WriteWholeFile(path, std::string(png.begin(), png.end())));

    TextureRef first = game->LoadedScrenshot();
    TextureRef second = game->LoadedScrenshot();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);  // each caller owns its own texture
    EXPECT_EQ(first->Width(), 6);
    EXPECT_EQ(first->Height(), 3);
    EXPECT_EQ(first->Pixels().Pixel(0, 0)[0], 200);
    EXPECT_FALSE(first->mipmaps);

    // A screen-sized picture is kept at half its size (it is shown at less than that).
    Image screen = Image::Filled(720, 1280, 10, 200, 10, 255);
    // One differing pixel in the top left block tells averaging from skipping: picking a single
    // pixel would give 250 or 10.
    screen.Pixel(0, 0)[0] = 250;
    png = EncodePng(screen);
    ASSERT_TRUE(WriteWholeFile(path, std::string(png.begin(), png.end())));
    TextureRef halved = game->LoadedScrenshot();
    ASSERT_TRUE(halved);
    EXPECT_EQ(halved->Width(), 360);
    EXPECT_EQ(halved->Height(), 640);
    // The block's reds are 250, 10, 10 and 10; the added 2 rounds to nearest in integer division,
    // so 282 / 4 gives 70.
    EXPECT_EQ(halved->Pixels().Pixel(0, 0)[0], (250 + 10 * 3 + 2) / 4);
    EXPECT_EQ(halved->Pixels().Pixel(359, 639)[1], 200);

    auto expectPlaceholder = [&](const char* why) {
        // A new capture for each call, so the count of one covers this failure alone. The ASSERT
        // below leaves only the lambda, not the whole test.
        ScopedLogCapture log;
        TextureRef picture = game->LoadedScrenshot();
        ASSERT_TRUE(picture) << why;
        EXPECT_EQ(picture->Pixels().Pixel(0, 0)[0], 128) << why;
        EXPECT_EQ(log.Count(), 1u) << why;
    };
    ASSERT_TRUE(WriteWholeFile(path, "not a png"));
    expectPlaceholder("undecodable");
    std::filesystem::remove(path);
    expectPlaceholder("missing");
}

// The game-over screen shows half a second after GameOver: the picture is read then and made
// on the worker, and the screen takes it as it would have read it.
TEST_F(GameManagerTest, TheGameOverPictureIsPreparedWhenTheRunEnds) {
    Start();
    const std::string path = share->ScreenshotFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Image screen = Image::Filled(720, 1280, 10, 200, 10, 255);
    screen.Pixel(0, 0)[0] = 250;
    std::vector<uint8_t> png = EncodePng(screen);
    ASSERT_TRUE(WriteWholeFile(path, std::string(png.begin(), png.end())));
    // Read and halved directly from the file while it exists, as the reference for the prepared
    // pictures below.
    TextureRef onDemand = game->LoadedScrenshot();
    ASSERT_TRUE(onDemand);

    game->GameOver();
    std::filesystem::remove(path);  // read already: the screen still gets the picture
    TextureRef prepared = game->LoadedScrenshot();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->Width(), 360);
    EXPECT_EQ(prepared->Pixels().rgba, onDemand->Pixels().rgba);
    ScopedLogCapture log;
    // The prepared picture was handed out above, so this call goes back to the file, which is
    // gone, and ends in the grey placeholder with one log entry.
    EXPECT_EQ(game->LoadedScrenshot()->Pixels().Pixel(0, 0)[0], 128);  // taken once
    EXPECT_EQ(log.Count(), 1u);

    // The waiting screen may take it without waiting for the worker: none until it is
    // decoded, then the same picture, once.
    ASSERT_TRUE(WriteWholeFile(path, std::string(png.begin(), png.end())));
    EXPECT_EQ(game->PreparedScreenshotIfDone(), nullptr) << "nothing prepared yet";
    // The state is GameOver already, so no event is raised, but the call must still prepare a
    // picture from the rewritten file.
    game->GameOver();
    TextureRef early;
    // The worker runs in real time, not in engine frames, so the loop sleeps instead of calling
    // Frames. It gives up after 2000 waits of 5 ms, about 10 s, and stops at the first picture
    // because a second call would return null.
    for (int i = 0; i < 2000 && !early; ++i) {
        early = game->PreparedScreenshotIfDone();
        if (!early) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(early) << "the worker never finished the picture";
    EXPECT_EQ(early->Pixels().rgba, onDemand->Pixels().rgba);
    EXPECT_EQ(game->PreparedScreenshotIfDone(), nullptr) << "taken once";
}

// Kept outside the test body because the handler is left subscribed when the engine goes, so it
// must not refer to anything local.
int gStateCalls = 0;
void CountState(GameState) {
    ++gStateCalls;
}

TEST(GameManagerStatics, AnEngineTakesTheRestartFlagAndLeftoverSubscribersWithIt) {
    // The event is static and may already have handlers, so the count is compared with this
    // starting value and not with zero.
    const size_t idle = GameManager::GameStateChanged.HandlerCount();
    {
        Engine engine;
        SceneObject& object = engine.GetScene().CreateObject("GameManager");
        GameManager& game = object.AddComponent<GameManager>();
        GameManager::GameStateChanged.Subscribe(&CountState);  // never unsubscribed
        game.PlayingGame();
        game.GameOver();
        EXPECT_TRUE(GameManager::isRestart);
        // Playing and GameOver only: no frame is run here, so the first frame's Prepare is never
        // raised.
        EXPECT_EQ(gStateCalls, 2);
    }
    EXPECT_FALSE(GameManager::isRestart) << "the next engine starts as a new process would";
    EXPECT_EQ(GameManager::GameStateChanged.HandlerCount(), idle);
    // Raising the event by hand after the engine is gone shows that the handler is really
    // detached: the count stays at 2.
    GameManager::GameStateChanged.Raise(GameState::Playing);
    EXPECT_EQ(gStateCalls, 2);
}

}  // namespace
}  // namespace lr::test
