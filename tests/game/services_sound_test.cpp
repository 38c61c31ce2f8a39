// The sound service: overlapping copies of one sound, the music state machine and the switches.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "services_test_fixture.h"

namespace lr {
namespace {

using testing::BuildServiceHolder;
using testing::ServiceHolder;

// Exercises the sound service against a recording audio device, so results are read from the log
// of device calls and from the service's own state. Clip makes silent clips whose sample count
// sets their length, which decides when an effect's slots free again. The fixture builds the
// device first, wires the service to it, assigns the clips, runs one frame and then empties the
// log. Tests call the service, move time on with Step for the engine or Advance for the device,
// and compare events. Sound switches live in the preference store, so one test restarts the engine
// and builds everything again.
AudioClipRef Clip(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0);
    return clip;
}

class SoundService : public testing::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Build();
    }
    // Also called after Restart, which has already destroyed the scene with the old service, so
    // replacing the device here leaves no live service pointing at it. It sets holder and sound
    // anew; the old pointers are stale between the two calls.
    void Build() {
        device = std::make_unique<RecordingAudioDevice>();
        holder = BuildServiceHolder(scene(), *device);
        sound = holder.sound;
        sound->coin.clip = Clip("coin", 1.0f);
        sound->background.clip = Clip("music", 30.0f);
        Step();
        // Drops whatever the first frame logged, so each test counts only the calls it causes.
        device->ClearEvents();
    }
    // Rebuilt from the device log on each call, in play order and only since the last ClearEvents.
    std::vector<float> OneShotVolumes() const {
        std::vector<float> volumes;
        for (const AudioEvent& e : device->Events())
            if (e.kind == AudioCall::PlayOneShot) volumes.push_back(e.volume);
        return volumes;
    }
    size_t Count(AudioCall kind) const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const AudioEvent& e : device->Events()) n += e.kind == kind;
        return n;
    }

    std::unique_ptr<RecordingAudioDevice> device;
    ServiceHolder holder;
    SoundManager* sound = nullptr;
};

TEST_F(SoundService, SevenCopiesOverlapAtFallingVolumesAndTheEighthIsDropped) {
    // No frame runs between these calls, so no slot can free: copy n plays at 1/n of the full
    // volume, and the eighth finds all seven slots taken.
    for (int i = 0; i < 8; ++i) sound->PlaySound(sound->coin);
    EXPECT_EQ(OneShotVolumes(), (std::vector<float>{1.0f, 1 / 2.0f, 1 / 3.0f, 1 / 4.0f, 1 / 5.0f,
                                                    1 / 6.0f, 1 / 7.0f}));
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 7);

    // The slots free after 0.7 of the one-second clip, before it has finished sounding.
    Step(36);  // 0.6 s
    // 36 frames are 0.6 s, short of the 0.7 s mark, so this press is dropped too and the size
    // stays 7.
    sound->PlaySound(sound->coin);
    EXPECT_EQ(OneShotVolumes().size(), 7u);
    // 36 + 7 = 43 frames, about 0.717 s.
    Step(7);  // past 0.7 s
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 0);
    // The count is back at 0, so the scaled copy gets 0.5 / 1 = 0.5. The next one would get 0.25
    // with scaling, but passes false and keeps 0.5. They land at indexes 7 and 8 of the log.
    sound->PlaySound(sound->coin, true, 0.5f);
    sound->PlaySound(sound->coin, false, 0.5f);
    EXPECT_EQ(OneShotVolumes().back(), 0.5f);  // no auto scaling
    EXPECT_EQ(OneShotVolumes()[7], 0.5f);      // first copy: the full maximum

    // An entry without a clip plays nothing and counts nothing.
    sound->PlaySound(sound->tick);
    EXPECT_EQ(sound->tick.simultaneousPlayCount, 0);
    EXPECT_EQ(OneShotVolumes().size(), 9u);
}

TEST_F(SoundService, MusicStateMachine) {
    struct Op {
        void (*op)(SoundManager&);
        PlayingState state;
        AudioCall call;  // the device call it makes; Open when none
    };
    auto play = [](SoundManager& s) { s.PlayMusic(s.background); };
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    sound->ResumeMusic();  // nothing to resume when stopped
    sound->PauseMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    EXPECT_EQ(Count(AudioCall::PauseSource) + Count(AudioCall::ResumeSource), 0u);

    play(*sound);
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
    ASSERT_EQ(device->SourceClip(), sound->background.clip);
    EXPECT_TRUE(device->IsSourcePlaying());
    device->Advance(4.0f);

    // The order matters: each step starts from the state the previous one left, and the last
    // leaves the music stopped for the checks below.
    const Op steps[] = {
        {[](SoundManager& m) { m.PauseMusic(); }, PlayingState::Paused, AudioCall::PauseSource},
        {[](SoundManager& m) { m.PauseMusic(); }, PlayingState::Paused, AudioCall::Open},
        {[](SoundManager& m) { m.ResumeMusic(); }, PlayingState::Playing, AudioCall::ResumeSource},
        {[](SoundManager& m) { m.StopMusic(); }, PlayingState::Stopped, AudioCall::StopSource},
        {[](SoundManager& m) { m.ResumeMusic(); }, PlayingState::Stopped, AudioCall::Open},
    };
    for (const Op& s : steps) {
        device->ClearEvents();
        s.op(*sound);
        EXPECT_EQ(sound->MusicState(), s.state);
        // Open is only a marker here. Such a step must leave the log completely empty, not merely
        // free of Open events.
        if (s.call == AudioCall::Open) {
            EXPECT_TRUE(device->Events().empty());
        } else {
            EXPECT_EQ(Count(s.call), 1u);
        }
    }

    // Music switched off: PlayMusic starts nothing and leaves the state alone.
    sound->ToggleMusic();
    ASSERT_TRUE(sound->IsMusicOff());
    device->ClearEvents();
    play(*sound);
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    EXPECT_EQ(Count(AudioCall::PlaySource), 0u);
    // Switching it on while stopped starts nothing either; the next PlayMusic does.
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Stopped);
    play(*sound);
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
}

TEST_F(SoundService, MusicSwitchPausesAndResumesAtTheSamePosition) {
    std::vector<bool> announced;
    struct Listener : Trackable {
        std::vector<bool>* out;
        void OnMusic(bool on) { out->push_back(on); }
    } listener;
    listener.out = &announced;
    SoundManager::MusicStatusChanged.Subscribe(&listener, &Listener::OnMusic);

    sound->PlayMusic(sound->background);
    // Gives the source a position other than zero, so a restart from the beginning could not pass
    // for a resume. If the pause failed to hold, the later 3 s would make it 5.5 instead of 2.5.
    device->Advance(2.5f);
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Paused);
    EXPECT_TRUE(device->IsSourcePaused());
    device->Advance(3.0f);  // paused: the position stays
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), PlayingState::Playing);
    EXPECT_TRUE(device->IsSourcePlaying());
    EXPECT_FLOAT_EQ(device->SourcePosition(), 2.5f);
    // The event is static and the listener is a local, so the subscription is ended before the
    // test does.
    SoundManager::MusicStatusChanged.Unsubscribe(&listener, &Listener::OnMusic);
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
}

TEST_F(SoundService, MuteAndMusicSwitchesSurviveARestart) {
    EXPECT_FALSE(sound->IsMuted());  // fresh install: sound on, music on
    EXPECT_FALSE(sound->IsMusicOff());
    std::vector<bool> announced;
    struct Listener : Trackable {
        std::vector<bool>* out;
        void OnMute(bool muted) { out->push_back(muted); }
    } listener;
    listener.out = &announced;
    SoundManager::MuteStatusChanged.Subscribe(&listener, &Listener::OnMute);
    // An odd number of toggles ends in the muted state, which is what the restart below must bring
    // back.
    sound->ToggleMute();
    sound->ToggleMute();
    sound->ToggleMute();
    SoundManager::MuteStatusChanged.Unsubscribe(&listener, &Listener::OnMute);
    EXPECT_EQ(announced, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(device->SourceMuted());
    sound->ToggleMusic();
    // The default of -1 is what a key that was never written would give.
    EXPECT_EQ(store().GetInt(SoundManager::MUTE_PREF_KEY, -1), SoundManager::MUTED);
    EXPECT_EQ(store().GetInt(SoundManager::MUSIC_PREF_KEY, -1), SoundManager::MUSIC_OFF);

    // Closes the store and opens a new one on the same file, so the switches below can only come
    // from what was saved.
    Restart();
    Build();  // a new device and a new service: the stored switch applies from the first frame
    EXPECT_TRUE(sound->IsMuted());
    EXPECT_TRUE(sound->IsMusicOff());
    EXPECT_TRUE(device->SourceMuted());
    sound->PlaySound(sound->coin);  // muted effects still start, unheard
    EXPECT_EQ(OneShotVolumes().size(), 1u);
}

}  // namespace
}  // namespace lr
