// The short effects: clicks, pickups, the crash, fanfares.

#include <algorithm>
#include <cmath>

#include "content/sounds/game_sounds.h"
#include "platform/audio/synth.h"
#include "platform/core/math.h"

namespace lr {

using namespace synth;

namespace {

// One enveloped note of `wave` at `hz`, `seconds` long in all.
Buffer Blip(Waveform wave, float hz, float seconds, Adsr envelope, float amplitude = 1.0f,
            uint32_t seed = 1) {
    Buffer b = Tone(wave, hz, seconds, amplitude, seed);
    ApplyEnvelope(b, envelope);
    return b;
}

// A bell-like tone: a sine with a quieter octave and fifth above, ringing down.
Buffer Bell(float hz, float seconds, float amplitude, float halfLife) {
    Buffer b = Tone(Waveform::Sine, hz, seconds, amplitude);
    MixInto(b, Tone(Waveform::Triangle, hz * 2.0f, seconds, amplitude * 0.3f));
    ApplyDecay(b, halfLife);
    ApplyEnvelope(b, Adsr{0.002f, 0.0f, 1.0f, seconds * 0.3f});
    return b;
}

AudioClipRef Finish(const char* name, Buffer b, float peak = 0.85f) {
    // Every effect ends on silence: a short fade keeps the last sample from clicking.
    const size_t fade = std::min(b.size(), SampleCount(0.004f));
    for (size_t i = 0; i < fade; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    Normalize(b, peak);
    return MakeClip(name, b);
}

AudioClipRef ButtonClick() {
    Buffer body = Sweep(Waveform::Sine, 1400.0f, 700.0f, 0.06f, 0.8f);
    ApplyEnvelope(body, Adsr{0.001f, 0.02f, 0.3f, 0.03f});
    Buffer click = Noise(0.012f, 0.5f, 3);
    HighPass(click, 2500.0f);
    ApplyEnvelope(click, Adsr{0.0005f, 0.004f, 0.2f, 0.006f});
    MixInto(body, click);
    return Finish("button", body, 0.7f);
}

AudioClipRef CoinPickup() {
    // The classic two-step: a short B5 jumping to a ringing E6.
    Adsr env{0.002f, 0.05f, 0.6f, 0.2f};
    Buffer first =
        Blip(Waveform::Square, MidiToHz(83), 0.08f, Adsr{0.002f, 0.02f, 0.8f, 0.01f}, 0.5f);
    Buffer second = Blip(Waveform::Square, MidiToHz(88), 0.34f, env, 0.5f);
    MixInto(second, Tone(Waveform::Sine, MidiToHz(100), 0.34f, 0.15f));
    ApplyDecay(second, 0.12f);
    Buffer out = first;
    MixInto(out, second, SampleCount(0.075f));
    BiquadLowPass(out, 7000.0f);
    return Finish("coin", out, 0.7f);
}

AudioClipRef HealingShimmer() {
    const float length = 1.0f;
    Buffer sweep = Sweep(Waveform::Triangle, 330.0f, 1320.0f, length, 0.35f);
    ApplyEnvelope(sweep, Adsr{0.05f, 0.3f, 0.6f, 0.5f});
    // A rising major arpeggio of bells over the sweep, with a gentle tremolo.
    const int notes[] = {72, 76, 79, 84, 88, 91};
    Buffer out = sweep;
    for (int i = 0; i < 6; ++i)
        MixInto(out, Bell(MidiToHz(static_cast<float>(notes[i])), 0.6f, 0.3f, 0.15f),
                SampleCount(0.09f * static_cast<float>(i)));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Seconds(i);
        out[i] *= 0.8f + 0.2f * std::sin(2.0f * kPi * 11.0f * t);
    }
    return Finish("healing", out, 0.7f);
}

AudioClipRef HitCarCrunch() {
    const float length = 0.65f;
    Buffer thump = Sweep(Waveform::Sine, 140.0f, 38.0f, 0.35f, 1.0f);
    ApplyEnvelope(thump, Adsr{0.001f, 0.12f, 0.4f, 0.2f});
    // Crumpling metal: grainy sample-and-hold noise, then a darker rumble.
    Buffer crunch(SampleCount(length));
    Oscillator grain(Waveform::Noise, 29);
    for (size_t i = 0; i < crunch.size(); ++i) {
        float t = Seconds(i);
        crunch[i] = grain.Next(2600.0f - 1800.0f * t / length) * 0.8f;
    }
    ApplyDecay(crunch, 0.09f);
    BiquadLowPass(crunch, 4200.0f);
    Buffer rumble = Noise(length, 0.6f, 31);
    BiquadLowPass(rumble, 600.0f);
    ApplyDecay(rumble, 0.15f);
    Buffer clank = Tone(Waveform::Square, 187.0f, 0.25f, 0.25f);
    MixInto(clank, Tone(Waveform::Square, 283.0f, 0.25f, 0.2f));
    ApplyDecay(clank, 0.04f);
    // A few glass tinkles after the impact.
    Buffer out = Mix({&thump, &crunch, &rumble, &clank});
    const float tinkles[] = {0.06f, 0.11f, 0.19f};
    const int pitches[] = {96, 101, 99};
    for (int i = 0; i < 3; ++i)
        MixInto(out, Bell(MidiToHz(static_cast<float>(pitches[i])), 0.15f, 0.12f, 0.03f),
                SampleCount(tinkles[i]));
    // Soft saturation gives the crunch its grit.
    for (float& s : out) s = std::tanh(1.8f * s);
    return Finish("hitCar", out, 0.9f);
}

AudioClipRef RewardFanfare() {
    // C E G quick pickup, then a held C major chord with a sparkle on top.
    Adsr shortEnv{0.004f, 0.04f, 0.7f, 0.04f};
    Buffer out;
    const int lead[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Buffer n =
            Blip(Waveform::Square, MidiToHz(static_cast<float>(lead[i])), 0.11f, shortEnv, 0.35f);
        MixInto(out, n, SampleCount(0.1f * static_cast<float>(i)));
    }
    Adsr hold{0.01f, 0.15f, 0.7f, 0.35f};
    for (int note : {72, 76, 79, 84}) {
        Buffer n = Blip(Waveform::Saw, MidiToHz(static_cast<float>(note)), 0.75f, hold, 0.18f);
        MixInto(n, Blip(Waveform::Square, MidiToHz(static_cast<float>(note)) * 1.003f, 0.75f, hold,
                        0.12f));
        MixInto(out, n, SampleCount(0.3f));
    }
    MixInto(out, Bell(MidiToHz(96), 0.5f, 0.2f, 0.12f), SampleCount(0.32f));
    BiquadLowPass(out, 5000.0f);
    return Finish("rewarded", out, 0.75f);
}

AudioClipRef UnlockSparkle() {
    Buffer out;
    const int notes[] = {84, 88, 91, 96, 100, 103, 108};
    for (int i = 0; i < 7; ++i)
        MixInto(out, Bell(MidiToHz(static_cast<float>(notes[i])), 0.45f, 0.35f, 0.1f),
                SampleCount(0.055f * static_cast<float>(i)));
    // A airy noise swell underneath.
    Buffer air = Noise(0.7f, 0.12f, 17);
    BiquadHighPass(air, 6000.0f);
    ApplyEnvelope(air, Adsr{0.2f, 0.2f, 0.4f, 0.3f});
    MixInto(out, air);
    return Finish("unlock", out, 0.7f);
}

AudioClipRef Tick() {
    Buffer body = Blip(Waveform::Sine, 2200.0f, 0.035f, Adsr{0.0005f, 0.01f, 0.3f, 0.02f}, 0.7f);
    Buffer click = Noise(0.006f, 0.4f, 5);
    HighPass(click, 3000.0f);
    MixInto(body, click);
    return Finish("tick", body, 0.55f);
}

}  // namespace

GameSounds BuildEffectSounds() {
    GameSounds s;
    s.button = ButtonClick();
    s.coin = CoinPickup();
    s.healing = HealingShimmer();
    s.hitCar = HitCarCrunch();
    s.rewarded = RewardFanfare();
    s.unlock = UnlockSparkle();
    s.tick = Tick();
    return s;
}

GameSounds BuildGameSounds() {
    GameSounds s = BuildEffectSounds();
    s.background = BuildBackgroundMusic();
    return s;
}

}  // namespace lr
