/*
 * Builds closures that render a note in stages: generate a raw buffer, then shape it in place with
 * envelopes and filters. Each closure captures its parameters by value, so it stays valid after
 * the factory call has returned.
 */
#include "platform/audio/instrument.h"

#include <algorithm>

namespace lr::synth {

Instrument Voice(Waveform wave, Adsr envelope, float lowPassHz) {
    return [=](float hz, float seconds, float velocity) {
        const float held = std::max(seconds, 0.0f);
        // The buffer covers the held time plus the release tail: 0.5 s held with a 0.2 s release
        // renders 0.7 s.
        Buffer note = Tone(wave, hz, held + std::max(envelope.release, 0.0f), velocity);
        ApplyEnvelope(note, envelope, held);
        if (lowPassHz > 0.0f) BiquadLowPass(note, lowPassHz);
        return note;
    };
}

Instrument Kick(float startHz, float endHz, float length) {
    return [=](float, float, float velocity) {
        Buffer hit = Sweep(Waveform::Sine, startHz, endHz, length, velocity);
        // Decay and release each take half the length, 0.175 s at the default 0.35.
        ApplyEnvelope(hit, Adsr{.attack = 0.002f,
                                .decay = length * 0.5f,
                                .sustain = 0.4f,
                                .release = length * 0.5f});
        return hit;
    };
}

Instrument Snare(float length) {
    return [=](float, float, float velocity) {
        Buffer rattle = Noise(length, 0.8f * velocity, 7);
        BiquadHighPass(rattle, 1500.0f);
        ApplyDecay(rattle, length * 0.2f);
        Buffer body = Sweep(Waveform::Triangle, 220.0f, 160.0f, length, 0.6f * velocity);
        // The body gets a smaller decay value than the noise: 0.024 against 0.04 at the default
        // length.
        ApplyDecay(body, length * 0.12f);
        Buffer hit = Mix({&rattle, &body});
        ApplyEnvelope(
            hit, Adsr{.attack = 0.001f, .decay = 0.0f, .sustain = 1.0f, .release = length * 0.3f});
        return hit;
    };
}

Instrument HiHat(float length) {
    return [=](float, float, float velocity) {
        Buffer hit = Noise(length, 0.6f * velocity, 11);
        BiquadHighPass(hit, 7000.0f);
        ApplyDecay(hit, length * 0.25f);
        ApplyEnvelope(
            hit, Adsr{.attack = 0.001f, .decay = 0.0f, .sustain = 1.0f, .release = length * 0.3f});
        return hit;
    };
}

}  // namespace lr::synth
