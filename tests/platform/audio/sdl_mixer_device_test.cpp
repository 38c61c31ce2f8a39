/*
 * Runs SdlMixerDevice against SDL's dummy audio driver, which mixes in real time without a sound
 * card, and judges the result by the peak level of the mixed output. The mixer works on its own
 * thread, so the tests wait for a number of mixed frames before they look at levels or positions.
 * The usual order is to change something, mix some frames so that older output drains, reset the
 * peak, mix again and then read it. The last tests cover devices that fail to open and must stay
 * silent without disturbing the player.
 */
#include "platform/audio/sdl_mixer_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/audio_player.h"
#include "platform/audio/synth.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Waits for a condition the mixer thread brings about; generous, since the dummy driver runs
// at real-time pace and sanitised builds are slow. Not a timing assertion.
template <typename Condition>
bool WaitFor(Condition condition) {
    // The steady clock keeps the ten seconds right even if the system time is changed during the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one that already holds returns at once
    // without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets the mixer produce at least `frames` more output frames.
bool MixFrames(const SdlMixerDevice& device, std::uint64_t frames) {
    // The target is relative to the current count, so calls can follow one another without
    // resetting a counter.
    const std::uint64_t target = device.FramesMixed() + frames;
    return WaitFor([&] { return device.FramesMixed() >= target; });
}

// Selects the SDL audio driver through the environment for the length of a scope and puts the
// earlier value back afterwards. It has to be constructed before the device is opened.
class ScopedAudioDriver {
  public:
    explicit ScopedAudioDriver(const char* driver) {
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable. old_ stays empty if nothing was set, and the destructor then
        // removes the variable.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (old_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        }
    }

  private:
    std::string old_;
};

class SdlMixerDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.Open()); }

    // Comes before device so that the driver is chosen first and still in force when the device is
    // destroyed.
    ScopedAudioDriver driver{"dummy"};
    SdlMixerDevice device;
    AudioClipRef music =
        synth::MakeClip("music", synth::Tone(synth::Waveform::Sine, 440, 1.0f, 0.8f));
    // Three seconds long, so that the one-shots are still sounding while the tests mix a few
    // thousand frames.
    AudioClipRef coin =
        synth::MakeClip("coin", synth::Tone(synth::Waveform::Square, 880, 3.0f, 0.5f));
};

TEST_F(SdlMixerDeviceTest, PlaysTheSourceAudiblyWithWorkingTransport) {
    AudioPlayer player(device);
    player.SetClip(music);
    player.SetLoop(true);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(MixFrames(device, 4096));
    // The tone has an amplitude of 0.8 and plays at full volume; 0.7 leaves room for samples that
    // miss the crest.
    EXPECT_GT(device.OutputPeak(), 0.7f);
    EXPECT_GT(player.Time(), 0.0f);
    EXPECT_LT(player.Time(), music->Length());

    player.Pause();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(player.IsPlaying());
    const float pausedAt = player.Time();
    ASSERT_TRUE(MixFrames(device, 4096));
    // Exact equality is intended: a paused position must not creep while the mixer goes on
    // producing frames.
    EXPECT_EQ(player.Time(), pausedAt);

    player.UnPause();
    EXPECT_TRUE(player.IsPlaying());
    // Waits instead of checking at once, because the position moves on when the mixer thread next
    // mixes the source.
    ASSERT_TRUE(WaitFor([&] { return player.Time() != pausedAt; }));

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0.0f);
    // Lets output mixed before the stop pass through first, as it would otherwise count towards
    // the peak and spoil the check for exact silence.
    ASSERT_TRUE(MixFrames(device, 2048));
    device.ResetOutputPeak();
    ASSERT_TRUE(MixFrames(device, 4096));
    EXPECT_EQ(device.OutputPeak(), 0.0f);
}

TEST_F(SdlMixerDeviceTest, NonLoopingSourceEndsOnItsOwn) {
    AudioPlayer player(device);
    player.SetClip(synth::MakeClip("blip", synth::Tone(synth::Waveform::Sine, 440, 0.05f)));
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
    EXPECT_EQ(player.Time(), 0.0f);
}

TEST_F(SdlMixerDeviceTest, OneShotsOverlapAndMuteSilencesEverythingWithoutStoppingIt) {
    AudioPlayer player(device);
    player.SetClip(music);
    player.SetLoop(true);
    player.Play();
    // Starts three overlapping voices at scales 1, 1/2 and 1/3.
    for (int i = 0; i < 3; ++i) player.PlayOneShot(coin, 1.0f / static_cast<float>(i + 1));
    EXPECT_EQ(device.ActiveOneShots(), 3);

    player.SetMute(true);
    player.PlayOneShot(coin);
    device.ResetOutputPeak();
    const float before = player.Time();
    ASSERT_TRUE(MixFrames(device, 4096));
    EXPECT_EQ(device.OutputPeak(), 0.0f);
    EXPECT_EQ(device.ActiveOneShots(), 4) << "muted voices run on unheard";
    EXPECT_TRUE(player.IsPlaying());
    // Compared for inequality, not for growth, because the looping one-second clip may wrap
    // between the two readings.
    EXPECT_NE(player.Time(), before);

    player.SetMute(false);
    player.Stop();  // only the one-shots are left to hear
    device.ResetOutputPeak();
    ASSERT_TRUE(MixFrames(device, 4096));
    // The first coin alone has an amplitude of 0.5 at scale 1, so more than 0.4 shows that the
    // one-shots outlived both the mute and the stop of the source.
    EXPECT_GT(device.OutputPeak(), 0.4f);
}

TEST_F(SdlMixerDeviceTest, ClipsOfAnyLayoutAndRateBecomeAudible) {
    struct Case {
        const char* name;
        int rate, channels;
    };
    for (const Case& c : {Case{"mono", 44100, 1}, Case{"stereo", 44100, 2},
                          Case{"low rate", 22050, 1}, Case{"high rate stereo", 48000, 2}}) {
        SCOPED_TRACE(c.name);
        auto clip = std::make_shared<AudioClip>();
        clip->name = c.name;
        clip->sampleRate = c.rate;
        clip->channels = c.channels;
        // Half a second of a square wave with a period of 100 frames, the same value written to
        // each channel of a frame. 20000 of 32768 is about 0.61 of full scale, which clears the
        // 0.5 limit below.
        for (int i = 0; i < c.rate / 2; ++i) {
            for (int ch = 0; ch < c.channels; ++ch)
                clip->samples.push_back(i % 100 < 50 ? 20000 : -20000);
        }
        // Goes to the device directly, since the conversion of clip formats is what is tested
        // here, not the player.
        device.PlaySource(clip, true);
        ASSERT_TRUE(MixFrames(device, 2048));
        device.ResetOutputPeak();
        ASSERT_TRUE(MixFrames(device, 4096));
        EXPECT_GT(device.OutputPeak(), 0.5f);
        device.StopSource();
    }
    // An empty clip is refused with a log line and leaves the source stopped.
    ScopedLogCapture log;
    // The log capture starts after the loop, so the one expected line belongs to this refusal and
    // not to the clips played before.
    device.PlaySource(std::make_shared<AudioClip>(), true);
    EXPECT_FALSE(device.IsSourcePlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The source is mixed from its clip as it plays: the level follows the volume, and a clip far
// shorter than one mix of the output loops inside it, its position staying within the clip.
TEST_F(SdlMixerDeviceTest, StreamedSourceFollowsTheVolumeAndLoopsWithinTheClip) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "level";
    clip->samples.assign(100, 16384);  // a steady half of full scale
    device.PlaySource(clip, true);
    for (float volume : {1.0f, 0.5f, 0.25f}) {
        SCOPED_TRACE(volume);
        device.SetSourceVolume(volume);
        ASSERT_TRUE(MixFrames(device, 2048));
        device.ResetOutputPeak();
        ASSERT_TRUE(MixFrames(device, 4096));
        // 16384 of 32768 is 0.5, so a volume of 0.25 should give a peak of 0.125. A constant
        // signal has no crest to miss, which allows the narrow tolerance.
        EXPECT_NEAR(device.OutputPeak(), 0.5f * volume, 0.01f);
        EXPECT_TRUE(device.IsSourcePlaying());
        EXPECT_LT(device.SourcePosition(), clip->Length());
    }
}

TEST_F(SdlMixerDeviceTest, SecondDeviceRunsSilentWhileTheMixerIsTaken) {
    ScopedLogCapture log;
    SdlMixerDevice second;
    // The fixture's device already holds the mixer. This failure accounts for the single log line;
    // the one-shot after it is dropped quietly.
    EXPECT_FALSE(second.Open());
    second.PlayOneShot(coin, 1.0f);
    EXPECT_EQ(second.ActiveOneShots(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Stays outside the fixture because SetUp there demands that Open succeeds.
TEST(SdlMixerDevice, WithoutAnOutputThePlayerRunsSilentAfterOneLogLine) {
    ScopedAudioDriver driver("nonexistent");
    ScopedLogCapture log;
    SdlMixerDevice device;
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.Open()) << "a second Open repeats the answer without retrying";
    AudioPlayer player(device);
    const AudioClipRef clip =
        synth::MakeClip("music", synth::Tone(synth::Waveform::Sine, 440, 0.5f));
    player.SetClip(clip);
    player.SetLoop(true);
    player.Play();
    player.PlayOneShot(clip, 0.5f);
    player.SetMute(true);
    player.SetVolume(0.5f);
    player.Pause();
    player.UnPause();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0.0f);
    player.Stop();
    // Mute and volume read back as set even though no output was ever opened.
    EXPECT_TRUE(player.Mute());
    EXPECT_EQ(player.Volume(), 0.5f);
    // An ASSERT because the next line indexes the first entry, which must exist.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("silent"), std::string::npos) << log.Lines()[0];
}

}  // namespace
}  // namespace lr
