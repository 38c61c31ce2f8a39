/*
 * Tests the sound-building functions on plain float buffers: oscillators and noise, sweeps,
 * envelopes, filters, mixing and the final conversion to 16-bit clips. Expected values are worked
 * out from the signal itself, with frequency measured by counting zero crossings and level by
 * Peak. Most steps change a buffer in place or return a new one, so a test can chain them and
 * inspect the result directly.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lr::synth {
namespace {

// Rising zero crossings of samples [begin, end): one per period of a periodic wave.
int RisingCrossings(const Buffer& b, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    // Brings the SIZE_MAX default, or an end beyond the buffer, down to its size.
    end = std::min(end, b.size());
    int count = 0;
    // Starts at 1 at the earliest because each step looks back one sample.
    for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i) {
        // Strict on one side only, so a sample that lands exactly on zero is counted once.
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++count;
    }
    return count;
}

// Peak of the settled part of a filtered signal (the first 0.1 s skipped).
float SettledPeak(const Buffer& b) {
    // Needs a buffer of at least 0.1 s; the filter test below passes 0.5 s.
    return Peak(Buffer(b.begin() + static_cast<std::ptrdiff_t>(SampleCount(0.1f)), b.end()));
}

TEST(Synth, TonesHaveTheirFrequencyLengthAndAmplitude) {
    struct Case {
        Waveform wave;
        float hz, seconds;
    };
    for (const Case& c :
         {Case{Waveform::Sine, 440.0f, 1.0f}, Case{Waveform::Sine, 55.0f, 2.0f},
          Case{Waveform::Sine, 1000.0f, 0.5f}, Case{Waveform::Square, 220.0f, 1.0f},
          Case{Waveform::Saw, 220.0f, 1.0f}, Case{Waveform::Triangle, 330.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.wave) << " at " << c.hz);
        const Buffer tone = Tone(c.wave, c.hz, c.seconds, 0.5f);
        EXPECT_EQ(tone.size(), static_cast<std::size_t>(std::lround(c.seconds * kSampleRate)));
        // A wave that begins at zero has no crossing at its very start, so the count can be one
        // short of the number of periods.
        EXPECT_NEAR(RisingCrossings(tone), c.hz * c.seconds, 1.0);
        // The samples need not hit the crest of a wave exactly, hence the tolerance.
        EXPECT_NEAR(Peak(tone), 0.5f, 0.05f);
    }
}

TEST(Synth, NoiseIsReproducibleBySeedAndCentred) {
    const Buffer a = Noise(0.5f, 1.0f, 3);
    EXPECT_EQ(a, Noise(0.5f, 1.0f, 3));
    EXPECT_NE(a, Noise(0.5f, 1.0f, 4));
    double sum = 0.0;
    for (float s : a) sum += s;
    EXPECT_NEAR(sum / static_cast<double>(a.size()), 0.0, 0.02);
    EXPECT_LE(Peak(a), 1.0f);
    EXPECT_GT(Peak(a), 0.9f);
    // Sample-and-hold noise at 1 kHz changes value about a thousand times a second.
    const Buffer held = Tone(Waveform::Noise, 1000.0f, 1.0f);
    int changes = 0;
    // Adds 1 for each sample that differs from the one before it. A second at 1 kHz has 999
    // boundaries between held values, and two equal neighbours would hide one.
    for (std::size_t i = 1; i < held.size(); ++i) changes += held[i] != held[i - 1];
    EXPECT_NEAR(changes, 1000, 2);
}

TEST(Synth, ExponentialSweepGlidesBetweenItsEnds) {
    const Buffer sweep = Sweep(Waveform::Sine, 200.0f, 800.0f, 1.0f);
    const std::size_t window = SampleCount(0.05f);
    // Periods in the first and last 50 ms: the integral of 200·4^t Hz over each window.
    EXPECT_NEAR(RisingCrossings(sweep, 0, window), 10.4, 1.5);
    EXPECT_NEAR(RisingCrossings(sweep, sweep.size() - window), 38.6, 1.5);
}

TEST(Synth, EnvelopeThatFillsABufferEndsAtZero) {
    struct Case {
        Adsr envelope;
        float seconds;
    };
    for (const Case& c : {Case{{0.01f, 0.1f, 0.6f, 0.2f}, 1.0f},
                          Case{{0.2f, 0.3f, 0.5f, 0.4f}, 0.1f},  // shorter than the envelope
                          Case{{0.0f, 0.0f, 1.0f, 0.0f}, 0.3f},  // no attack, no release
                          Case{{0.05f, 0.05f, 0.0f, 0.5f}, 0.4f}}) {
        SCOPED_TRACE(c.seconds);
        // A buffer of ones turns into the envelope curve itself, so the checks read its level
        // directly.
        Buffer note(SampleCount(c.seconds), 1.0f);
        ApplyEnvelope(note, c.envelope);
        EXPECT_EQ(note.back(), 0.0f);
        EXPECT_GT(Peak(note), 0.0f);
        EXPECT_LE(Peak(note), 1.0f);
    }
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleases) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. The last argument of EnvelopeAt
    // is the time at which the note is released, so with 1.0 the sound ends at 1.4 s.
    const Adsr e{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_FLOAT_EQ(EnvelopeAt(e, 0.05f, 1.0f), 0.5f);  // halfway up the attack
    EXPECT_FLOAT_EQ(EnvelopeAt(e, 0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(EnvelopeAt(e, 0.2f, 1.0f), 0.75f);  // halfway down the decay
    EXPECT_FLOAT_EQ(EnvelopeAt(e, 0.8f, 1.0f), 0.5f);   // sustain
    EXPECT_FLOAT_EQ(EnvelopeAt(e, 1.2f, 1.0f), 0.25f);  // halfway through the release
    EXPECT_EQ(EnvelopeAt(e, 1.4f, 1.0f), 0.0f);
    // Released during the attack: falls from where it had reached.
    EXPECT_FLOAT_EQ(EnvelopeAt(e, 0.25f, 0.05f), 0.25f);
    Buffer note(SampleCount(2.0f), 1.0f);
    ApplyEnvelope(note, e, 1.0f);
    // Looks one sample past 1.4 s so that rounding at the boundary does not matter.
    EXPECT_EQ(note[SampleCount(1.4f) + 1], 0.0f);
    EXPECT_EQ(Peak(Buffer(note.begin() + SampleCount(1.4f) + 1, note.end())), 0.0f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
    struct Case {
        const char* name;
        void (*filter)(Buffer&, float);
        bool lowPass;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer that Case holds.
    auto biquadLow = [](Buffer& b, float hz) { BiquadLowPass(b, hz); };
    auto biquadHigh = [](Buffer& b, float hz) { BiquadHighPass(b, hz); };
    for (const Case& c :
         {Case{"one-pole low", &LowPass, true}, Case{"one-pole high", &HighPass, false},
          Case{"biquad low", biquadLow, true}, Case{"biquad high", biquadHigh, false}}) {
        SCOPED_TRACE(c.name);
        // The two tones lie a factor of ten below and above the 1000 Hz cutoff. A one-pole filter
        // lets about 0.1 of the unwanted one through, which is why the limit further down is 0.12
        // and not lower.
        Buffer low = Tone(Waveform::Sine, 100.0f, 0.5f);
        Buffer high = Tone(Waveform::Sine, 10000.0f, 0.5f);
        c.filter(low, 1000.0f);
        c.filter(high, 1000.0f);
        const float pass = c.lowPass ? SettledPeak(low) : SettledPeak(high);
        const float cut = c.lowPass ? SettledPeak(high) : SettledPeak(low);
        EXPECT_GT(pass, 0.9f);
        EXPECT_LT(cut, 0.12f);
    }
}

TEST(Synth, BuffersMixConcatenateAndNormalise) {
    const Buffer a(100, 0.25f);
    const Buffer b(50, 0.5f);
    Buffer mixed = Mix({&a, &b});
    ASSERT_EQ(mixed.size(), 100u);
    EXPECT_FLOAT_EQ(mixed[0], 0.75f);
    EXPECT_FLOAT_EQ(mixed[99], 0.25f);
    // Starting at sample 80, the 50 samples of b reach 130. Sample 90 becomes 0.25 + 2 · 0.5 =
    // 1.25, and sample 129, beyond the old end, holds 1.0 alone.
    MixInto(mixed, b, 80, 2.0f);  // runs past the end: the target grows
    ASSERT_EQ(mixed.size(), 130u);
    EXPECT_FLOAT_EQ(mixed[90], 1.25f);
    EXPECT_FLOAT_EQ(mixed[129], 1.0f);

    const Buffer joined = Concat({&a, &b});
    ASSERT_EQ(joined.size(), 150u);
    EXPECT_EQ(joined[99], 0.25f);
    EXPECT_EQ(joined[100], 0.5f);

    Normalize(mixed, 0.8f);
    EXPECT_FLOAT_EQ(Peak(mixed), 0.8f);
    // A silent buffer has no peak to scale by and must stay at zero, not turn into NaN.
    Buffer silent(10, 0.0f);
    Normalize(silent);
    EXPECT_EQ(Peak(silent), 0.0f);
}

TEST(Synth, ConversionToPcmClipsInsteadOfWrapping) {
    EXPECT_EQ(ToPcm16(2.0f), 32767);
    // The negative limit is −32767, the mirror of the positive one, and not −32768.
    EXPECT_EQ(ToPcm16(-3.0f), -32767);
    // 0.5 · 32767 is 16383.5, which rounds up to 16384.
    EXPECT_EQ(ToPcm16(0.5f), 16384);
    EXPECT_EQ(ToPcm16(std::numeric_limits<float>::quiet_NaN()), 0);

    // An amplitude of 1.5 exceeds full scale on purpose, so the largest sample below must be the
    // clipped 32767.
    const AudioClipRef mono = MakeClip("beep", Tone(Waveform::Sine, 440.0f, 0.25f, 1.5f));
    EXPECT_EQ(mono->name, "beep");
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, AudioClip::kSampleRate);
    EXPECT_FLOAT_EQ(mono->Length(), 0.25f);
    EXPECT_EQ(*std::max_element(mono->samples.begin(), mono->samples.end()), 32767);

    const AudioClipRef stereo = MakeStereoClip("wide", Buffer(4, 0.5f), Buffer(2, -0.5f));
    EXPECT_EQ(stereo->FrameCount(), 4u);
    // Samples alternate left and right, and the shorter right side is filled up with zeros from
    // the third frame on.
    EXPECT_EQ(stereo->samples,
              (std::vector<int16_t>{16384, -16384, 16384, -16384, 16384, 0, 16384, 0}));
}

}  // namespace
}  // namespace lr::synth
