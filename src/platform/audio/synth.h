#pragma once
// Building blocks for making the game's sounds in code: oscillators, envelopes, filters, buffer
// arithmetic and the conversion of a finished float buffer into a clip.
//
// Buffers are mono float samples at AudioClip::kSampleRate, nominally in [-1, 1]; intermediate
// results may exceed that range. Everything here is deterministic (noise included, given its
// seed), so a sound renders identically on every run.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace lr::synth {

/// Samples per second of every synth buffer.
inline constexpr int kSampleRate = AudioClip::kSampleRate;

/// A mono float signal at kSampleRate.
using Buffer = std::vector<float>;

/// Number of samples in `seconds` (rounded to the nearest sample; negative or NaN gives 0).
std::size_t SampleCount(float seconds);
/// Duration of `samples` samples in seconds.
float Seconds(std::size_t samples);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz; fractional notes detune).
float MidiToHz(float note);

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

/// A phase-continuous oscillator: feed it a frequency per sample and it never clicks when the
/// frequency changes. Square and saw are band-limited (PolyBLEP) to keep high notes clean.
class Oscillator {
  public:
    /// `seed` drives Noise; `pulseWidth` is the Square's high fraction of a period, in (0, 1).
    explicit Oscillator(Waveform wave, std::uint32_t seed = 1, float pulseWidth = 0.5f);
    /// The next sample, in [-1, 1], at `hz`. For Noise `hz` is the rate at which a new random
    /// value is drawn (lower sounds darker and grainier); 0 or any rate at or above the sample
    /// rate gives white noise.
    float Next(float hz);
    /// Sets the phase, in periods [0, 1).
    void SetPhase(float phase);

  private:
    Waveform wave_;
    float pulseWidth_;
    double phase_ = 0.0;
    std::uint32_t noiseState_;
    float held_ = 0.0f;
    bool drawNext_ = true;
};

/// `seconds` of `wave` at a steady `hz`, peak `amplitude`.
Buffer Tone(Waveform wave, float hz, float seconds, float amplitude = 1.0f, std::uint32_t seed = 1);

/// How a sweep moves between its frequencies.
enum class SweepCurve { Linear, Exponential };

/// `seconds` of `wave` gliding from `startHz` to `endHz`. Exponential sweeps move by equal
/// musical intervals per second (they fall back to linear unless both ends are above 0).
Buffer Sweep(Waveform wave, float startHz, float endHz, float seconds, float amplitude = 1.0f,
             SweepCurve curve = SweepCurve::Exponential, std::uint32_t seed = 1);

/// `seconds` of white noise, peak `amplitude`.
Buffer Noise(float seconds, float amplitude = 1.0f, std::uint32_t seed = 1);

/// `seconds` of zeros.
Buffer Silence(float seconds);

/// An attack-decay-sustain-release envelope; times in seconds, `sustain` a level in [0, 1].
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
};

/// Envelope gain at `t` seconds after the key went down, for a key released at `held` seconds:
/// rises to 1 over the attack, falls to the sustain level over the decay, and from `held`
/// falls linearly from wherever it is to 0 over the release. 0 before 0 and from the end of the
/// release (within half a sample) on.
float EnvelopeAt(const Adsr& envelope, float t, float held);

/// Shapes `buffer` as one note whose key is released at `held` seconds; samples after the
/// release has ended become 0.
void ApplyEnvelope(Buffer& buffer, const Adsr& envelope, float held);
/// Shapes `buffer` as one note that fills it: the release ends exactly at zero on the last
/// sample (all phases shrink alike to fit a buffer shorter than the envelope).
void ApplyEnvelope(Buffer& buffer, const Adsr& envelope);
/// Multiplies `buffer` by an exponential decay that halves every `halfLife` seconds.
void ApplyDecay(Buffer& buffer, float halfLife);

/// A one-pole filter (6 dB per octave); cheap and smooth, for taming and darkening.
class OnePole {
  public:
    /// Low-pass with its -3 dB point at `cutoffHz`.
    static OnePole LowPass(float cutoffHz);
    /// High-pass with its -3 dB point at `cutoffHz`.
    static OnePole HighPass(float cutoffHz);
    /// Filters one sample.
    float Process(float x);

  private:
    OnePole(float coefficient, bool highPass) : a_(coefficient), highPass_(highPass) {}
    float a_;
    bool highPass_;
    float low_ = 0.0f;
};

/// A biquad filter (12 dB per octave, RBJ cookbook) with resonance `q` (0.7071 is flat).
class Biquad {
  public:
    /// Low-pass at `cutoffHz`.
    static Biquad LowPass(float cutoffHz, float q = 0.7071f);
    /// High-pass at `cutoffHz`.
    static Biquad HighPass(float cutoffHz, float q = 0.7071f);
    /// Filters one sample.
    float Process(float x);

  private:
    Biquad(float b0, float b1, float b2, float a1, float a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    float b0_, b1_, b2_, a1_, a2_;
    float z1_ = 0.0f, z2_ = 0.0f;
};

/// One-pole low-pass of the whole buffer, in place. Cutoffs are clamped into (0, Nyquist).
void LowPass(Buffer& buffer, float cutoffHz);
/// One-pole high-pass of the whole buffer, in place.
void HighPass(Buffer& buffer, float cutoffHz);
/// Biquad low-pass of the whole buffer, in place.
void BiquadLowPass(Buffer& buffer, float cutoffHz, float q = 0.7071f);
/// Biquad high-pass of the whole buffer, in place.
void BiquadHighPass(Buffer& buffer, float cutoffHz, float q = 0.7071f);

/// Multiplies every sample by `gain`.
void Scale(Buffer& buffer, float gain);
/// Adds `source` × `gain` into `target` starting at sample `offset`, growing `target` as needed.
void MixInto(Buffer& target, const Buffer& source, std::size_t offset = 0, float gain = 1.0f);
/// The sum of `parts`, all starting at sample 0; as long as the longest part.
Buffer Mix(std::initializer_list<const Buffer*> parts);
/// Appends `source` to the end of `target`.
void Append(Buffer& target, const Buffer& source);
/// `parts` one after another.
Buffer Concat(std::initializer_list<const Buffer*> parts);
/// Largest absolute sample; 0 for an empty buffer.
float Peak(const Buffer& buffer);
/// Scales the buffer so its peak is `peak`; a silent buffer stays silent.
void Normalize(Buffer& buffer, float peak = 0.9f);

/// One float sample as 16-bit PCM: clamped to [-1, 1] first so loud mixes clip instead of
/// wrapping around; NaN becomes 0.
int16_t ToPcm16(float sample);
/// A mono clip named `name` from `buffer`.
AudioClipRef MakeClip(std::string name, const Buffer& buffer);
/// A stereo clip from two channels; the shorter channel is padded with silence.
AudioClipRef MakeStereoClip(std::string name, const Buffer& left, const Buffer& right);

}  // namespace lr::synth
