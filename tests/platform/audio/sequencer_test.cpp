/*
 * Renders short loops with Sequencer and checks their exact length, their loudness and how notes
 * are placed in time. A Sequencer is given tempo and metre, then tracks that pair an instrument
 * with notes and a gain, and Render or RenderClip mixes them into one loop. The loop's length
 * depends on the metre and not on the notes, so whatever rings past the end is added at the
 * beginning.
 */
#include "platform/audio/sequencer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/instrument.h"

namespace lr::synth {
namespace {

// Root mean square level. The sum is kept in double because a loop has many thousands of small
// terms, and an empty buffer gives 0 instead of dividing by zero.
float Rms(const Buffer& b) {
    double sum = 0.0;
    for (float s : b) sum += static_cast<double>(s) * s;
    return b.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

TEST(Sequencer, LoopLastsExactlyItsBarsAndIsNotSilent) {
    struct Case {
        float tempo;
        int bars, beatsPerBar, stepsPerBeat;
    };
    // The cases have 64, 24 and 64 steps. The first lasts exactly 8 s; the others, about 3.711 s
    // and 13.714 s, exercise the rounding to whole samples.
    for (const Case& c : {Case{120.0f, 4, 4, 4}, Case{97.0f, 2, 3, 4}, Case{140.0f, 8, 4, 2}}) {
        SCOPED_TRACE(c.tempo);
        Sequencer seq(c.tempo, c.bars, c.beatsPerBar, c.stepsPerBeat);
        const int steps = seq.StepCount();
        ASSERT_EQ(steps, c.bars * c.beatsPerBar * c.stepsPerBeat);
        // A row of rests with the first replaced by an accent: one kick on step 0.
        seq.AddTrack({Kick(),
                      Pattern(std::string(static_cast<std::size_t>(steps), '.').replace(0, 1, "X")),
                      1.0f});
        std::vector<Note> bass;
        for (int s = 0; s < steps; s += c.stepsPerBeat)
            bass.push_back(Note::Midi(s, 40 + s % 7, 1.5f));
        seq.AddTrack({Voice(Waveform::Saw, {0.005f, 0.05f, 0.6f, 0.05f}, 1200.0f), bass, 0.5f});

        const double seconds = c.bars * c.beatsPerBar * 60.0 / c.tempo;
        const AudioClipRef loop = seq.RenderClip("music");
        EXPECT_EQ(loop->FrameCount(),
                  static_cast<std::size_t>(std::llround(seconds * kSampleRate)));
        EXPECT_NEAR(loop->Length(), seconds, 1.0 / kSampleRate);
        EXPECT_FLOAT_EQ(seq.LoopSeconds(), static_cast<float>(seconds));
        EXPECT_EQ(seq.StepStart(steps), loop->FrameCount()) << "steps span the loop exactly";

        Buffer rendered = seq.Render();
        EXPECT_GT(Rms(rendered), 0.01f);
        // Every beat carries a bass note: no quarter of the loop is silent.
        const std::size_t quarter = rendered.size() / 4;
        for (int q = 0; q < 4; ++q) {
            Buffer part(rendered.begin() + static_cast<std::ptrdiff_t>(q * quarter),
                        rendered.begin() + static_cast<std::ptrdiff_t>((q + 1) * quarter));
            EXPECT_GT(Peak(part), 0.05f) << "quarter " << q;
        }
    }
}

TEST(Sequencer, TailsPastTheEndWrapOntoTheStart) {
    Sequencer seq(120.0f, 1, 4, 4);  // 2 s, 16 steps of 0.125 s
    const Instrument longRing = Voice(Waveform::Sine, {0.001f, 0.0f, 1.0f, 0.5f});
    seq.AddTrack({longRing, {Note::Hz(15, 220.0f, 1.0f)}, 1.0f});
    const Buffer loop = seq.Render();
    // The loop stays 2 s long although the note rings on until 2.5 s.
    ASSERT_EQ(loop.size(), SampleCount(2.0f));
    // The note starts at 1.875 s and rings 0.625 s: its last 0.5 s sound at the loop's start.
    const Buffer head(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(SampleCount(0.4f)));
    EXPECT_GT(Peak(head), 0.1f);
    // The wrapped tail ends at 0.5 s and the note starts at 1.875 s, so 0.6 s to 1.8 s must be
    // exactly zero.
    const Buffer middle(loop.begin() + static_cast<std::ptrdiff_t>(SampleCount(0.6f)),
                        loop.begin() + static_cast<std::ptrdiff_t>(SampleCount(1.8f)));
    EXPECT_EQ(Peak(middle), 0.0f);
}

TEST(Sequencer, PatternsReadHitsAccentsAndRests) {
    // The space and the bar line take up no step, so the last X falls on step 6; the dots and the
    // closing dash produce no note.
    const std::vector<Note> notes = Pattern("X.x. |..X-", 330.0f, 2.0f);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].step, 0);
    EXPECT_EQ(notes[1].step, 2);
    EXPECT_EQ(notes[2].step, 6);
    EXPECT_EQ(notes[0].velocity, 1.0f);
    EXPECT_EQ(notes[1].velocity, 0.6f);
    EXPECT_EQ(notes[2].hz, 330.0f);
    EXPECT_EQ(notes[2].lengthSteps, 2.0f);
    EXPECT_FLOAT_EQ(MidiToHz(69.0f), 440.0f);
    // Twelve semitones below note 69 halves the frequency, from 440 Hz to 220 Hz.
    EXPECT_FLOAT_EQ(Note::Midi(0, 57.0f).hz, 220.0f);
}

}  // namespace
}  // namespace lr::synth
