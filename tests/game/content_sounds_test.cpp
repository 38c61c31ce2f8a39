// The game's procedural sounds: present, audible, the right length, the music loops cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/sounds/game_sounds.h"

namespace lr {
namespace {

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

class ContentSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { sounds_ = new GameSounds(BuildGameSounds()); }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }
    static GameSounds* sounds_;
};
GameSounds* ContentSounds::sounds_ = nullptr;

TEST_F(ContentSounds, EveryNamedSoundIsAnAudibleMonoClipOfItsLength) {
    struct Case {
        const char* name;
        AudioClipRef clip;
        float minSeconds, maxSeconds;
    };
    const GameSounds& s = *sounds_;
    const Case cases[] = {
        {"background", s.background, 20.0f, 60.0f},
        {"button", s.button, 0.02f, 0.25f},
        {"coin", s.coin, 0.15f, 0.8f},
        {"healing", s.healing, 0.5f, 1.6f},
        {"hitCar", s.hitCar, 0.3f, 1.2f},
        {"rewarded", s.rewarded, 0.5f, 1.8f},
        {"unlock", s.unlock, 0.4f, 1.5f},
        {"tick", s.tick, 0.01f, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->name, c.name);
        EXPECT_EQ(c.clip->channels, 1);
        EXPECT_EQ(c.clip->sampleRate, AudioClip::kSampleRate);
        EXPECT_GE(c.clip->Length(), c.minSeconds);
        EXPECT_LE(c.clip->Length(), c.maxSeconds);
        // Well above the noise floor and not clipped flat at full scale.
        EXPECT_GT(Peak(*c.clip), 32767 / 4);
        EXPECT_LT(Peak(*c.clip), 32767);
    }
}

TEST_F(ContentSounds, EffectsEndOnSilenceSoTheyDoNotClick) {
    for (const AudioClipRef& clip :
         {sounds_->button, sounds_->coin, sounds_->healing, sounds_->hitCar, sounds_->rewarded,
          sounds_->unlock, sounds_->tick}) {
        SCOPED_TRACE(clip->name);
        EXPECT_LT(std::abs(static_cast<int>(clip->samples.back())), 200);
    }
}

TEST_F(ContentSounds, MusicLoopsWithoutASeam) {
    const auto& samples = sounds_->background->samples;
    ASSERT_GT(samples.size(), 2u);
    // The jump from the last sample back to the first is an ordinary step of the track (within
    // its 99th percentile), not a cut.
    std::vector<int> steps;
    steps.reserve(samples.size());
    for (size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    EXPECT_LE(std::abs(samples.back() - samples.front()), steps[steps.size() * 99 / 100]);
    // No silent stretch: every second of the loop carries sound.
    const size_t second = AudioClip::kSampleRate;
    for (size_t start = 0; start + second <= samples.size(); start += second) {
        int peak = 0;
        for (size_t i = start; i < start + second; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 32767 / 8) << "second " << start / second;
    }
}

}  // namespace
}  // namespace lr
