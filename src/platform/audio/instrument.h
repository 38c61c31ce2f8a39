#pragma once
// Instruments for the step sequencer: functions that render one note into a float buffer.

#include <functional>

#include "platform/audio/synth.h"

namespace lr::synth {

/// Renders one note: `hz` its pitch (drums may ignore it), `seconds` how long the key is held,
/// `velocity` its loudness in [0, 1]. The buffer may run past `seconds` (a release or a ring);
/// it starts at the note's first sample. Must be deterministic: the sequencer reuses a result
/// for equal arguments.
using Instrument = std::function<Buffer(float hz, float seconds, float velocity)>;

/// A synth voice: `wave` at the note's pitch shaped by `envelope` (released when the key is),
/// then a biquad low-pass at `lowPassHz` unless it is 0.
Instrument Voice(Waveform wave, Adsr envelope, float lowPassHz = 0.0f);

/// A bass drum: a sine falling from `startHz` to `endHz` with a quick decay, `length` seconds.
/// Ignores the note's pitch and length.
Instrument Kick(float startHz = 150.0f, float endHz = 45.0f, float length = 0.35f);

/// A snare: high-passed noise over a short low tone, `length` seconds. Ignores pitch and length.
Instrument Snare(float length = 0.2f);

/// A closed hi-hat: bright high-passed noise, `length` seconds. Ignores pitch and length.
Instrument HiHat(float length = 0.06f);

}  // namespace lr::synth
