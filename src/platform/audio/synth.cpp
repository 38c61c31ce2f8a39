/*
 * Generates mono float buffers, shapes them and turns them into 16-bit clips. Tone and Sweep run
 * an Oscillator sample by sample; envelopes, decay and filters then work in place, and the mixing
 * helpers combine the results. Levels are not limited along the way: ToPcm16 clamps at the very
 * end, so Normalize has to come before the clip is made if a mix may exceed 1. Oscillators and
 * filters carry state between samples, so the buffer helpers build a fresh one per call.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/core/math.h"

namespace lr::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

float Nyquist() {
    // Stays just below half the sample rate, where sin(w0) in Shape would reach 0 and alpha would
    // vanish.
    return 0.49f * static_cast<float>(kSampleRate);
}

float ClampCutoff(float hz) {
    // A NaN cutoff becomes the highest one, which leaves a low-pass almost open but makes a
    // high-pass remove nearly everything.
    if (std::isnan(hz)) return Nyquist();
    return Clamp(hz, 1.0f, Nyquist());
}

// Band-limited step correction for a discontinuity at phase 0 (t in periods, dt per sample).
double PolyBlep(double t, double dt) {
    // The correction runs from -1 at the jump up to 0 one sample later, and from 0 up to 1 over
    // the sample before it. Callers add it for a rising edge and subtract it for a falling one.
    // With dt = 0.1 and t = 0.05 it is -0.25.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The frequency is asked for again at each index, so Sweep can move it while the phase runs on
// unbroken.
Buffer Render(Oscillator& osc, std::size_t count, float amplitude, auto hzAt) {
    Buffer out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = amplitude * osc.Next(hzAt(i));
    return out;
}

}  // namespace

std::size_t SampleCount(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * kSampleRate));
}

float Seconds(std::size_t samples) {
    return static_cast<float>(static_cast<double>(samples) / kSampleRate);
}

float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Xorshift maps 0 to 0 and would repeat the value -1 forever, so seed 0 is replaced by 1 and
// sounds the same as seed 1.
Oscillator::Oscillator(Waveform wave, std::uint32_t seed, float pulseWidth)
    : wave_(wave), pulseWidth_(Clamp(pulseWidth, 0.01f, 0.99f)), noiseState_(seed ? seed : 1) {}

void Oscillator::SetPhase(float phase) {
    // Using floor also brings negative phases into range: -0.25 becomes 0.75.
    phase_ = phase - std::floor(phase);
}

float Oscillator::Next(float hz) {
    // A negative frequency counts as its magnitude. NaN holds the phase still for this sample;
    // added to phase_, it would spoil every later one.
    const double dt = std::isnan(hz) ? 0.0 : std::abs(static_cast<double>(hz)) / kSampleRate;
    double out = 0.0;
    switch (wave_) {
        case Waveform::Sine:
            out = std::sin(kTwoPi * phase_);
            break;
        case Waveform::Saw:
            // The saw falls from 1 to -1 at phase 0. There the correction gives -1 + 1 = 0, the
            // middle of the jump.
            out = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
            break;
        case Waveform::Square: {
            const double pw = pulseWidth_;
            // Shifts the phase so the falling edge at pw lies at 0, where PolyBlep expects a jump:
            // with pw = 0.25, phase 0.3 becomes 0.05.
            double falling = phase_ + 1.0 - pw;
            falling -= std::floor(falling);
            out = (phase_ < pw ? 1.0 : -1.0) + PolyBlep(phase_, dt) - PolyBlep(falling, dt);
            break;
        }
        case Waveform::Triangle: {
            // The quarter-period shift makes the wave start at 0 and rise, as Sine does: phase
            // 0.25 gives 1 and phase 0.75 gives -1. It has corners but no jumps, so it gets no
            // PolyBlep.
            double p = phase_ + 0.25;
            p -= std::floor(p);
            out = 1.0 - 4.0 * std::abs(p - 0.5);
            break;
        }
        case Waveform::Noise: {
            // White noise draws on every call and leaves the phase alone. Otherwise a value is
            // held until the phase completes a period, so a quarter of the sample rate holds each
            // one for four samples.
            const bool white = dt <= 0.0 || dt >= 1.0;
            if (white || drawNext_) {
                // xorshift32: cheap, and the same sequence on every machine.
                noiseState_ ^= noiseState_ << 13;
                noiseState_ ^= noiseState_ >> 17;
                noiseState_ ^= noiseState_ << 5;
                // The top 24 bits fit a float exactly and map to -1 up to just below 1.
                held_ = static_cast<float>(noiseState_ >> 8) / 8388608.0f - 1.0f;
                drawNext_ = false;
            }
            if (!white) {
                phase_ += dt;
                drawNext_ = phase_ >= 1.0;
                phase_ -= std::floor(phase_);
            }
            // Returns here because the phase has already moved; the shared step below would
            // advance it twice.
            return held_;
        }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(out);
}

Buffer Tone(Waveform wave, float hz, float seconds, float amplitude, std::uint32_t seed) {
    Oscillator osc(wave, seed);
    return Render(osc, SampleCount(seconds), amplitude, [hz](std::size_t) { return hz; });
}

Buffer Sweep(Waveform wave, float startHz, float endHz, float seconds, float amplitude,
             SweepCurve curve, std::uint32_t seed) {
    Oscillator osc(wave, seed);
    const std::size_t count = SampleCount(seconds);
    // Dividing by count - 1 puts the last sample exactly on endHz. A single sample plays at
    // startHz.
    const double span = count > 1 ? static_cast<double>(count - 1) : 1.0;
    const bool exponential = curve == SweepCurve::Exponential && startHz > 0.0f && endHz > 0.0f;
    // Halfway from 100 to 400 Hz the exponential curve is at 200 Hz, the linear one at 250.
    const double ratio = exponential ? std::log(static_cast<double>(endHz) / startHz) : 0.0;
    return Render(osc, count, amplitude, [=](std::size_t i) {
        const double f = static_cast<double>(i) / span;
        return static_cast<float>(exponential ? startHz * std::exp(ratio * f)
                                              : startHz + (endHz - startHz) * f);
    });
}

Buffer Noise(float seconds, float amplitude, std::uint32_t seed) {
    // A rate of 0 selects the white branch of Oscillator::Next.
    return Tone(Waveform::Noise, 0.0f, seconds, amplitude, seed);
}

Buffer Silence(float seconds) {
    return Buffer(SampleCount(seconds), 0.0f);
}

float EnvelopeAt(const Adsr& e, float t, float held) {
    if (t < 0.0f) return 0.0f;
    // The strict comparisons skip a phase of zero length, so neither division sees a zero divisor.
    auto level = [&e](float time) {
        if (time < e.attack) return time / e.attack;
        if (time < e.attack + e.decay)
            return 1.0f - (1.0f - e.sustain) * (time - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < held) return level(t);
    // Within half a sample of the release's end counts as the end, so rounding in `t` cannot
    // leave a note a hair above zero.
    const float sinceRelease = t - held;
    // This also returns for a release of 0, before the division below.
    if (e.release - sinceRelease <= 0.5f / static_cast<float>(kSampleRate)) return 0.0f;
    // The fall starts from the level reached at key-up, even in mid-attack: with attack 0.1, held
    // 0.05 and release 0.2, it starts at 0.5 and is 0.25 at t = 0.15.
    return level(std::max(held, 0.0f)) * (1.0f - sinceRelease / e.release);
}

void ApplyEnvelope(Buffer& buffer, const Adsr& envelope, float held) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] *= EnvelopeAt(envelope, Seconds(i), held);
    }
}

void ApplyEnvelope(Buffer& buffer, const Adsr& envelope) {
    if (buffer.empty()) return;
    // This is the time of the last sample, not the buffer's duration, so that the release reaches
    // zero on that sample.
    const float total = Seconds(buffer.size() - 1);
    Adsr fitted = envelope;
    fitted.attack = std::max(envelope.attack, 0.0f);
    fitted.decay = std::max(envelope.decay, 0.0f);
    fitted.release = std::max(envelope.release, 0.0f);
    const float phases = fitted.attack + fitted.decay + fitted.release;
    // Phases of 0.1, 0.1 and 0.2 s with total = 0.2 become 0.05, 0.05 and 0.1, and the key is
    // released at 0.1.
    if (phases > total) {
        // Too short for the whole envelope: every phase shrinks alike, so the note keeps its shape.
        const float shrink = phases > 0.0f ? total / phases : 0.0f;
        fitted.attack *= shrink;
        fitted.decay *= shrink;
        fitted.release *= shrink;
    }
    ApplyEnvelope(buffer, fitted, total - fitted.release);
}

void ApplyDecay(Buffer& buffer, float halfLife) {
    assert(halfLife > 0.0f);
    if (!(halfLife > 0.0f)) return;
    // Multiplying by this factor once per sample halves the gain after halfLife seconds. The
    // running product is a double to limit rounding drift over long buffers.
    const double step = std::exp2(-1.0 / (static_cast<double>(halfLife) * kSampleRate));
    double gain = 1.0;
    for (float& s : buffer) {
        s = static_cast<float>(s * gain);
        gain *= step;
    }
}

OnePole OnePole::LowPass(float cutoffHz) {
    // The coefficient lies between 0 and 1, so the filter's memory moves toward the input without
    // overshooting.
    return OnePole(
        static_cast<float>(1.0 - std::exp(-kTwoPi * ClampCutoff(cutoffHz) / kSampleRate)), false);
}

OnePole OnePole::HighPass(float cutoffHz) {
    OnePole filter = LowPass(cutoffHz);
    filter.highPass_ = true;
    return filter;
}

float OnePole::Process(float x) {
    // With a_ = 0.25 and a steady input of 1, low_ goes 0.25, 0.4375 and so on, while the
    // high-pass returns 0.75, 0.5625.
    low_ += a_ * (x - low_);
    return highPass_ ? x - low_ : low_;
}

namespace {

struct BiquadShape {
    double cosW, alpha;
};

BiquadShape Shape(float cutoffHz, float q) {
    const double w0 = kTwoPi * ClampCutoff(cutoffHz) / kSampleRate;
    // The floor keeps a zero q from dividing by zero and a negative one from making alpha
    // negative, which would let the output grow without bound.
    const double safeQ = std::isnan(q) ? 0.7071 : std::max(static_cast<double>(q), 0.1);
    return {std::cos(w0), std::sin(w0) / (2.0 * safeQ)};
}

}  // namespace

Biquad Biquad::LowPass(float cutoffHz, float q) {
    const auto [c, alpha] = Shape(cutoffHz, q);
    const double a0 = 1.0 + alpha;
    // Dividing by a0 here spares Process a division. The gain for a constant input is 1, since
    // both the b terms and the denominator terms sum to 2(1 - c) before scaling.
    return Biquad(static_cast<float>((1.0 - c) / 2.0 / a0), static_cast<float>((1.0 - c) / a0),
                  static_cast<float>((1.0 - c) / 2.0 / a0), static_cast<float>(-2.0 * c / a0),
                  static_cast<float>((1.0 - alpha) / a0));
}

Biquad Biquad::HighPass(float cutoffHz, float q) {
    const auto [c, alpha] = Shape(cutoffHz, q);
    const double a0 = 1.0 + alpha;
    // The b coefficients sum to zero, so a constant offset is removed. The denominator is the
    // low-pass one.
    return Biquad(static_cast<float>((1.0 + c) / 2.0 / a0), static_cast<float>(-(1.0 + c) / a0),
                  static_cast<float>((1.0 + c) / 2.0 / a0), static_cast<float>(-2.0 * c / a0),
                  static_cast<float>((1.0 - alpha) / a0));
}

float Biquad::Process(float x) {
    const float y = b0_ * x + z1_;
    // The order matters: y needs the old z1_, and z1_ needs the old z2_, so z2_ is updated last.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void LowPass(Buffer& buffer, float cutoffHz) {
    OnePole filter = OnePole::LowPass(cutoffHz);
    for (float& s : buffer) s = filter.Process(s);
}

void HighPass(Buffer& buffer, float cutoffHz) {
    OnePole filter = OnePole::HighPass(cutoffHz);
    for (float& s : buffer) s = filter.Process(s);
}

void BiquadLowPass(Buffer& buffer, float cutoffHz, float q) {
    Biquad filter = Biquad::LowPass(cutoffHz, q);
    for (float& s : buffer) s = filter.Process(s);
}

void BiquadHighPass(Buffer& buffer, float cutoffHz, float q) {
    Biquad filter = Biquad::HighPass(cutoffHz, q);
    for (float& s : buffer) s = filter.Process(s);
}

void Scale(Buffer& buffer, float gain) {
    for (float& s : buffer) s *= gain;
}

void MixInto(Buffer& target, const Buffer& source, std::size_t offset, float gain) {
    // Growing first fills any gap with silence: a target of 3 samples mixed into at offset 5 gets
    // zeros at 3 and 4. The target is never shortened.
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

Buffer Mix(std::initializer_list<const Buffer*> parts) {
    Buffer out;
    for (const Buffer* part : parts) MixInto(out, *part);
    return out;
}

void Append(Buffer& target, const Buffer& source) {
    target.insert(target.end(), source.begin(), source.end());
}

Buffer Concat(std::initializer_list<const Buffer*> parts) {
    Buffer out;
    std::size_t total = 0;
    // Totalling the sizes first lets one reserve cover all the appends. The pointers must not be
    // null.
    for (const Buffer* part : parts) total += part->size();
    out.reserve(total);
    for (const Buffer* part : parts) Append(out, *part);
    return out;
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    // A NaN sample fails the comparison inside std::max, so the peak found so far is kept.
    for (float s : buffer) peak = std::max(peak, std::abs(s));
    return peak;
}

void Normalize(Buffer& buffer, float peak) {
    const float current = Peak(buffer);
    // A zero peak would divide by zero, and an infinite one would scale finite samples to 0; both
    // leave the buffer as it is.
    if (current > 0.0f && std::isfinite(current)) Scale(buffer, peak / current);
}

int16_t ToPcm16(float sample) {
    if (std::isnan(sample)) return 0;
    // Scaling by 32767 keeps +1 within 16 bits and the range symmetric, so -1 becomes -32767.
    return static_cast<int16_t>(std::lround(Clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

AudioClipRef MakeClip(std::string name, const Buffer& buffer) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = 1;
    clip->samples.resize(buffer.size());
    std::transform(buffer.begin(), buffer.end(), clip->samples.begin(), ToPcm16);
    return clip;
}

AudioClipRef MakeStereoClip(std::string name, const Buffer& left, const Buffer& right) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = 2;
    const std::size_t frames = std::max(left.size(), right.size());
    clip->samples.resize(frames * 2);
    // Samples are interleaved, left first: frame 3 fills slots 6 and 7.
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples[2 * i] = ToPcm16(i < left.size() ? left[i] : 0.0f);
        clip->samples[2 * i + 1] = ToPcm16(i < right.size() ? right[i] : 0.0f);
    }
    return clip;
}

}  // namespace lr::synth
