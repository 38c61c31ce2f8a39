#pragma once
// A small step sequencer that renders a seamless music loop.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/instrument.h"
#include "platform/audio/synth.h"

namespace lr::synth {

/// One note of a track.
struct Note {
    /// Step the note starts on, counted from the loop start, in [0, Sequencer::StepCount()).
    int step = 0;
    /// Pitch in Hz (drums ignore it).
    float hz = 440.0f;
    /// How long the key is held, in steps (fractions allowed).
    float lengthSteps = 1.0f;
    /// Loudness in [0, 1].
    float velocity = 1.0f;

    /// A note pitched by MIDI number (69 = A4).
    static Note Midi(int step, float midiNote, float lengthSteps = 1.0f, float velocity = 1.0f) {
        return {step, MidiToHz(midiNote), lengthSteps, velocity};
    }
    /// A note pitched in Hz.
    static Note Hz(int step, float hz, float lengthSteps = 1.0f, float velocity = 1.0f) {
        return {step, hz, lengthSteps, velocity};
    }
};

/// Notes from a step pattern, one character per step starting at step 0: 'X' a hit at full
/// velocity, 'x' a softer hit (0.6), anything else a rest; ' ' and '|' only separate bars for
/// the eye and take no step. Each hit has pitch `hz` and lasts `lengthSteps`.
std::vector<Note> Pattern(std::string_view steps, float hz = 0.0f, float lengthSteps = 1.0f);

/// One instrument playing a list of notes, mixed at `gain`.
struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1.0f;
};

/// Lays tracks of notes on a grid of steps and renders the loop. The loop lasts exactly
/// bars × beatsPerBar beats at the tempo; a note ringing past the loop's end wraps around onto
/// its start, so the rendered loop repeats without a seam.
class Sequencer {
  public:
    /// `tempo` in beats per minute; the grid has `stepsPerBeat` steps per beat. Non-positive
    /// values are programmer mistakes (asserted); release builds fall back to 120 bpm, 1 bar,
    /// 4 beats, 4 steps.
    explicit Sequencer(float tempo, int bars = 1, int beatsPerBar = 4, int stepsPerBeat = 4);

    /// Adds a track to the mix.
    void AddTrack(Track track);

    /// Steps in the loop: bars × beatsPerBar × stepsPerBeat.
    int StepCount() const { return bars_ * beatsPerBar_ * stepsPerBeat_; }
    /// Duration of one step in seconds.
    float StepSeconds() const { return 60.0f / (tempo_ * static_cast<float>(stepsPerBeat_)); }
    /// Duration of the loop in seconds: bars × beatsPerBar × 60 / tempo.
    float LoopSeconds() const;
    /// Samples in the loop.
    std::size_t LoopSamples() const;
    /// First sample of `step` (steps are spread over the loop without rounding drift).
    std::size_t StepStart(int step) const;

    /// The mixed loop, exactly LoopSamples() long, not normalised. Notes on steps outside the
    /// grid are programmer mistakes (asserted) and are skipped.
    Buffer Render() const;
    /// The loop as a clip named `name`, normalised to `peak`.
    AudioClipRef RenderClip(std::string name, float peak = 0.9f) const;

  private:
    float tempo_;
    int bars_;
    int beatsPerBar_;
    int stepsPerBeat_;
    std::vector<Track> tracks_;
};

}  // namespace lr::synth
