// The background track: an upbeat driving loop in C major, 16 bars at 128 bpm (30 s).
// Two halves so it does not tire: the first with a pad and the main tune, the second with a
// plucked arpeggio and a higher answer; a drum fill leads back to the top.

#include "content/sounds/background_music.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "content/sounds/game_sounds.h"
#include "platform/audio/instrument.h"
#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"
#include "platform/core/math.h"

namespace lr {

using namespace synth;

namespace {

constexpr float kTempo = 128.0f;
constexpr int kBars = 16;
constexpr int kStepsPerBar = 16;

// One chord per bar: root (bass octave) and the three chord tones (pad octave).
struct Chord {
    int root;
    std::array<int, 3> tones;
};
constexpr Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {57, 60, 64}},
    kF{41, {57, 60, 65}}, kEm{40, {55, 59, 64}};
constexpr std::array<Chord, kBars> kProgression{kC,  kG, kAm, kF, kC,  kG, kF,  kG,
                                                kAm, kF, kC,  kG, kAm, kF, kEm, kG};

// (step in bar, midi note, length in steps)
struct MelodyNote {
    int step;
    int note;
    float length;
};
using Bar = std::vector<MelodyNote>;

const std::array<Bar, kBars>& Melody() {
    static const std::array<Bar, kBars> melody{{
        {{0, 76, 2}, {2, 79, 2}, {4, 76, 2}, {6, 74, 2}, {8, 72, 4}},
        {{0, 74, 2}, {2, 71, 2}, {4, 74, 2}, {6, 79, 4}},
        {{0, 72, 2}, {2, 76, 2}, {4, 81, 4}, {8, 79, 2}, {10, 76, 4}},
        {{0, 77, 3}, {3, 76, 1}, {4, 72, 4}, {8, 69, 4}},
        {{0, 76, 2}, {2, 79, 2}, {4, 76, 2}, {6, 74, 2}, {8, 72, 4}},
        {{0, 71, 2}, {2, 74, 2}, {4, 79, 4}, {8, 81, 2}, {10, 83, 4}},
        {{0, 81, 3}, {3, 79, 1}, {4, 77, 2}, {6, 76, 2}, {8, 72, 6}},
        {{0, 74, 4}, {8, 71, 2}, {10, 74, 2}, {12, 79, 4}},
        {{0, 81, 2}, {3, 84, 2}, {6, 83, 2}, {8, 81, 4}, {12, 76, 4}},
        {{0, 77, 2}, {3, 81, 2}, {6, 84, 4}, {10, 81, 2}, {12, 79, 4}},
        {{0, 79, 2}, {3, 76, 2}, {6, 79, 2}, {8, 84, 6}},
        {{0, 83, 3}, {3, 81, 1}, {4, 79, 4}, {8, 74, 4}},
        {{0, 81, 2}, {3, 84, 2}, {6, 83, 2}, {8, 81, 4}, {12, 76, 4}},
        {{0, 77, 2}, {3, 81, 2}, {6, 84, 4}, {10, 81, 2}, {12, 79, 4}},
        {{0, 79, 2}, {2, 83, 2}, {4, 86, 4}, {8, 83, 2}, {10, 79, 4}},
        {{0, 83, 4}, {8, 79, 2}, {10, 81, 2}, {12, 83, 4}},
    }};
    return melody;
}

// A square lead with a little delayed vibrato, softened by a low-pass.
Instrument Lead() {
    return [](float hz, float seconds, float velocity) {
        const Adsr env{0.006f, 0.08f, 0.7f, 0.09f};
        Buffer b(SampleCount(seconds + env.release));
        Oscillator osc(Waveform::Square, 1, 0.32f);
        Oscillator sub(Waveform::Triangle, 2);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = Seconds(i);
            float depth = t > 0.15f ? 0.006f : 0.0f;
            float f = hz * (1.0f + depth * std::sin(2.0f * kPi * 5.5f * t));
            b[i] = velocity * (0.6f * osc.Next(f) + 0.4f * sub.Next(f));
        }
        ApplyEnvelope(b, env, seconds);
        BiquadLowPass(b, 3800.0f);
        return b;
    };
}

// Two detuned saws with a slow swell, darkened: the chord bed.
Instrument Pad() {
    return [](float hz, float seconds, float velocity) {
        const Adsr env{0.25f, 0.3f, 0.8f, 0.4f};
        float total = seconds + env.release;
        Buffer a = Tone(Waveform::Saw, hz * 0.996f, total, velocity * 0.5f, 3);
        MixInto(a, Tone(Waveform::Saw, hz * 1.004f, total, velocity * 0.5f, 4));
        ApplyEnvelope(a, env, seconds);
        BiquadLowPass(a, 1600.0f);
        return a;
    };
}

// A short plucked saw for the arpeggio.
Instrument Pluck() {
    return [](float hz, float seconds, float velocity) {
        Buffer b = Tone(Waveform::Saw, hz, seconds + 0.12f, velocity);
        ApplyEnvelope(b, Adsr{0.002f, 0.12f, 0.15f, 0.1f}, seconds);
        BiquadLowPass(b, 2600.0f, 1.2f);
        return b;
    };
}

// A punchy bass: saw plus a sine an octave down, with a plucky filter.
Instrument Bass() {
    return [](float hz, float seconds, float velocity) {
        Buffer b = Tone(Waveform::Saw, hz, seconds + 0.05f, velocity * 0.7f);
        MixInto(b, Tone(Waveform::Sine, hz * 0.5f, seconds + 0.05f, velocity * 0.6f));
        ApplyEnvelope(b, Adsr{0.003f, 0.09f, 0.55f, 0.05f}, seconds);
        BiquadLowPass(b, 900.0f, 1.1f);
        return b;
    };
}

// A bright noise wash at section starts.
Instrument Crash() {
    return [](float, float, float velocity) {
        Buffer b = Noise(1.4f, velocity, 41);
        BiquadHighPass(b, 5000.0f);
        ApplyDecay(b, 0.35f);
        return b;
    };
}

}  // namespace

std::vector<Track> BackgroundMusicTracks() {
    std::vector<Note> kick, snare, hat, openHat, bass, pad, arp, lead, crash;
    for (int bar = 0; bar < kBars; ++bar) {
        const int base = bar * kStepsPerBar;
        const Chord& chord = kProgression[static_cast<size_t>(bar)];
        const bool secondHalf = bar >= kBars / 2;
        const bool lastBar = bar == kBars - 1;

        for (int beat = 0; beat < 4; ++beat) kick.push_back(Note::Hz(base + beat * 4, 0, 1, 1.0f));
        if (bar % 4 == 3) kick.push_back(Note::Hz(base + 14, 0, 1, 0.7f));
        if (lastBar) {
            for (int s = 8; s < 16; ++s)
                snare.push_back(
                    Note::Hz(base + s, 0, 1, 0.45f + 0.07f * static_cast<float>(s - 8)));
        } else {
            snare.push_back(Note::Hz(base + 4, 0, 1, 0.9f));
            snare.push_back(Note::Hz(base + 12, 0, 1, 0.9f));
        }
        for (int s = 0; s < 16; s += 2) {
            bool offbeat = s % 4 == 2;
            if (offbeat && secondHalf && s == 14)
                openHat.push_back(Note::Hz(base + s, 0, 1, 0.5f));
            else
                hat.push_back(Note::Hz(base + s, 0, 1, offbeat ? 0.8f : 0.4f));
        }
        if (bar == 0 || bar == kBars / 2) crash.push_back(Note::Hz(base, 0, 1, 0.5f));

        // Driving eighths with an octave jump on the last beat.
        for (int s = 0; s < 16; s += 2) {
            int note = chord.root + (s == 12 || s == 14 ? 12 : 0);
            bass.push_back(
                Note::Midi(base + s, static_cast<float>(note), 1.6f, s % 4 == 0 ? 1.0f : 0.75f));
        }

        if (!secondHalf) {
            for (int tone : chord.tones)
                pad.push_back(Note::Midi(base, static_cast<float>(tone), 15.0f, 0.5f));
        } else {
            // Up-down arpeggio in sixteenths over two octaves of the chord.
            const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
            for (int s = 0; s < 16; ++s) {
                int idx = pattern[s % 8];
                int note = chord.tones[static_cast<size_t>(idx % 3)] + 12 * (idx / 3);
                arp.push_back(Note::Midi(base + s, static_cast<float>(note), 0.8f,
                                         s % 4 == 0 ? 0.8f : 0.55f));
            }
        }

        for (const MelodyNote& m : Melody()[static_cast<size_t>(bar)])
            lead.push_back(
                Note::Midi(base + m.step, static_cast<float>(m.note), m.length * 0.92f, 0.8f));
    }

    return {
        {Kick(150.0f, 45.0f, 0.3f), kick, 0.9f},
        {Snare(0.16f), snare, 0.45f},
        {HiHat(0.04f), hat, 0.18f},
        {HiHat(0.22f), openHat, 0.16f},
        {Crash(), crash, 0.22f},
        {Bass(), bass, 0.42f},
        {Pad(), pad, 0.16f},
        {Pluck(), arp, 0.14f},
        {Lead(), lead, 0.26f},
    };
}

Sequencer BackgroundMusicSequencer() {
    return Sequencer(kTempo, kBars, 4, 4);
}

AudioClipRef FinishBackgroundMusic(Buffer mix) {
    // Kept below the effects so pickups and crashes stand out over the music.
    Normalize(mix, 0.6f);
    return MakeClip("background", mix);
}

AudioClipRef BuildBackgroundMusic() {
    Sequencer seq = BackgroundMusicSequencer();
    for (Track& track : BackgroundMusicTracks()) seq.AddTrack(std::move(track));
    return FinishBackgroundMusic(seq.Render());
}

}  // namespace lr
