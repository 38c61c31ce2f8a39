/*
 * Checks which device calls AudioPlayer makes and what state it reports back, with
 * RecordingAudioDevice in place of real sound output. A test drives the player, moves the clock by
 * hand with Advance, and then compares the device's event log with an expected list built by the
 * small helpers below. ElementsAre matches the full list in order, so a call too many fails a test
 * just as a missing one does. The log keeps growing until ClearEvents, which therefore marks where
 * a test's expectations begin.
 */
#include "platform/audio/audio_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/audio/recording_audio_device.h"

namespace lr {
namespace {

using ::testing::ElementsAre;

// Builds a silent clip whose sample count comes from its length; the content is irrelevant because
// the recording device compares names and times. The rate and channel count stay at AudioClip's
// defaults, and the 4 s wrap tested below depends on those giving back the length asked for.
AudioClipRef Clip(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(static_cast<std::size_t>(seconds * AudioClip::kSampleRate), 0);
    return clip;
}

// Arguments a call does not use keep these defaults, so the expected event equals the logged one
// only if the device leaves its unused fields at the same values.
AudioEvent Ev(AudioCall kind, std::string clip = "", bool loop = false, float volume = 0.0f,
              bool muted = false) {
    AudioEvent e;
    e.kind = kind;
    e.clip = std::move(clip);
    e.loop = loop;
    e.volume = volume;
    e.muted = muted;
    return e;
}
AudioEvent PlaySource(std::string clip, bool loop) {
    return Ev(AudioCall::PlaySource, std::move(clip), loop);
}
// The scale of a one-shot travels in the event's volume field.
AudioEvent OneShot(std::string clip, float scale) {
    return Ev(AudioCall::PlayOneShot, std::move(clip), false, scale);
}
AudioEvent Muted(bool muted) {
    return Ev(AudioCall::SetSourceMuted, "", false, 0.0f, muted);
}
AudioEvent Volume(float volume) {
    return Ev(AudioCall::SetSourceVolume, "", false, volume);
}
const AudioEvent kPause = Ev(AudioCall::PauseSource);
const AudioEvent kResume = Ev(AudioCall::ResumeSource);
const AudioEvent kStop = Ev(AudioCall::StopSource);

class AudioPlayerTest : public ::testing::Test {
  protected:
    // Runs after the members are built, so it drops the events the player's constructor has just
    // caused and tests start from an empty log.
    AudioPlayerTest() { device.ClearEvents(); }

    // Must stay above player: it has to exist when the player is constructed on it, and it has to
    // outlive the player, whose destructor still calls StopSource.
    RecordingAudioDevice device;
    AudioPlayer player{device};
    AudioClipRef music = Clip("music", 4.0f);
    AudioClipRef coin = Clip("coin", 0.25f);
};

TEST(AudioPlayer, ResetsTheDeviceWhenCreatedAndStopsTheSourceWhenDestroyed) {
    RecordingAudioDevice device;
    {
        AudioPlayer first(device);
        // Leaves the device muted and at quarter volume, so that the second player's reset has
        // something to undo.
        first.SetMute(true);
        first.SetVolume(0.25f);
    }
    device.ClearEvents();
    {
        AudioPlayer second(device);
        EXPECT_FALSE(device.SourceMuted());
        EXPECT_EQ(device.SourceVolume(), 1.0f);
    }
    // The first two events come from the second player's constructor, the stop from its
    // destructor, which is why the check follows the closing brace.
    EXPECT_THAT(device.Events(), ElementsAre(Volume(1.0f), Muted(false), kStop));
}

TEST_F(AudioPlayerTest, TransportReachesTheDeviceInOrderAndKeepsThePositionWhilePaused) {
    player.SetClip(music);
    player.SetLoop(true);
    player.Play();
    device.Advance(1.5f);
    player.Pause();
    device.Advance(10.0f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FLOAT_EQ(player.Time(), 1.5f);

    player.UnPause();
    // 1.5 s plus 3 s is 4.5 s, which leaves 0.5 s after one pass of the clip.
    device.Advance(3.0f);  // wraps round the 4 s loop
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.Time(), 0.5f);

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0.0f);
    EXPECT_EQ(player.Clip(), music) << "stopping keeps the clip for the next Play";
    // Resume is forwarded even after a stop, hence the kResume between kStop and the last
    // PlaySource below.
    player.Resume();
    player.Play();
    EXPECT_THAT(device.Events(), ElementsAre(PlaySource("music", true), kPause, kResume, kStop,
                                             kResume, PlaySource("music", true)));
}

TEST_F(AudioPlayerTest, LoopFlagAppliesAtTheNextPlay) {
    player.SetClip(music);
    player.Play();
    player.SetLoop(true);
    // Runs 0.5 s past the end of the 4 s clip: a source started without looping has ended and
    // reports position 0.
    device.Advance(4.5f);
    EXPECT_FALSE(player.IsPlaying()) << "the one-shot play was started before the loop flag";
    EXPECT_EQ(player.Time(), 0.0f);

    player.Play();
    device.Advance(4.5f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_THAT(device.Events(),
                ElementsAre(PlaySource("music", false), PlaySource("music", true)));
}

TEST_F(AudioPlayerTest, ChangingTheClipSilencesTheOldOneButSettingTheSameClipDoesNot) {
    player.Play();  // no clip yet: nothing to play
    player.SetClip(music);
    player.Play();
    player.SetClip(music);
    // This change, made while music is playing, is the one that causes the single kStop in the
    // expected list.
    player.SetClip(coin);
    EXPECT_FALSE(player.IsPlaying());
    player.SetClip(music);  // source already stopped: no second stop
    player.SetClip(nullptr);
    player.Play();
    EXPECT_THAT(device.Events(), ElementsAre(PlaySource("music", false), kStop));
}

TEST_F(AudioPlayerTest, OneShotsOverlayTheSourceAndFollowItsMute) {
    player.SetClip(music);
    player.SetLoop(true);
    player.Play();
    player.PlayOneShot(coin, 1.0f);
    player.PlayOneShot(coin, 0.5f);
    player.SetMute(true);
    // Muted one-shots still start so they run their course unheard, as the source does.
    player.PlayOneShot(coin);
    device.Advance(1.0f);
    EXPECT_TRUE(player.IsPlaying()) << "mute is not a transport state";
    EXPECT_FLOAT_EQ(player.Time(), 1.0f);
    player.SetMute(false);
    // A null clip adds no event, so the list below ends with the unmute.
    player.PlayOneShot(nullptr, 1.0f);

    EXPECT_FALSE(device.SourceMuted());
    EXPECT_THAT(device.Events(),
                ElementsAre(PlaySource("music", true), OneShot("coin", 1.0f), OneShot("coin", 0.5f),
                            Muted(true), OneShot("coin", 1.0f), Muted(false)));
}

TEST_F(AudioPlayerTest, VolumesAreClampedBeforeTheyReachTheDevice) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float volume, expectedVolume, scale, expectedScale;
    };
    // Volume is held to 0..1, while a scale has a lower bound of 0 and no upper one: 2.0 becomes
    // 1.0, but a scale of 3.0 stays 3.0. NaN becomes 0 in both, which also keeps the comparisons
    // usable, since NaN equals nothing.
    for (const Case& c : {Case{0.4f, 0.4f, 0.5f, 0.5f}, Case{2.0f, 1.0f, 3.0f, 3.0f},
                          Case{-1.0f, 0.0f, -0.5f, 0.0f}, Case{nan, 0.0f, nan, 0.0f}}) {
        SCOPED_TRACE(c.volume);
        device.ClearEvents();
        player.SetVolume(c.volume);
        player.PlayOneShot(coin, c.scale);
        EXPECT_EQ(player.Volume(), c.expectedVolume);
        // The scale passes on as given (clamped below only); the device clamps the product.
        EXPECT_THAT(device.Events(),
                    ElementsAre(Volume(c.expectedVolume), OneShot("coin", c.expectedScale)));
    }
}

}  // namespace
}  // namespace lr
