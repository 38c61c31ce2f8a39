/*
 * Places notes on a grid of steps and mixes them into one loop of samples, or into a finished
 * clip. Render asks each track's instrument for the sound of a note and adds it from the first
 * sample of its step, going back to the loop's start when it reaches the end. RenderClip
 * normalises that mix and converts it. Tracks have to be added before rendering, which leaves the
 * sequencer itself unchanged.
 */
#include "platform/audio/sequencer.h"

#include <cassert>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace lr::synth {

std::vector<Note> Pattern(std::string_view steps, float hz, float lengthSteps) {
    std::vector<Note> notes;
    int step = 0;
    for (char c : steps) {
        if (c == ' ' || c == '|') continue;
        if (c == 'X' || c == 'x') notes.push_back({step, hz, lengthSteps, c == 'X' ? 1.0f : 0.6f});
        ++step;
    }
    return notes;
}

Sequencer::Sequencer(float tempo, int bars, int beatsPerBar, int stepsPerBeat)
    : tempo_(tempo), bars_(bars), beatsPerBar_(beatsPerBar), stepsPerBeat_(stepsPerBeat) {
    assert(tempo > 0.0f && bars > 0 && beatsPerBar > 0 && stepsPerBeat > 0);
    // The negated test also catches a NaN tempo. One bad argument replaces all four, so a
    // half-valid grid is never kept.
    if (!(tempo > 0.0f) || bars <= 0 || beatsPerBar <= 0 || stepsPerBeat <= 0) {
        tempo_ = 120.0f;
        bars_ = 1;
        beatsPerBar_ = 4;
        stepsPerBeat_ = 4;
    }
}

void Sequencer::AddTrack(Track track) {
    tracks_.push_back(std::move(track));
}

float Sequencer::LoopSeconds() const {
    return static_cast<float>(bars_ * beatsPerBar_) * 60.0f / tempo_;
}

std::size_t Sequencer::LoopSamples() const {
    const double seconds = static_cast<double>(bars_ * beatsPerBar_) * 60.0 / tempo_;
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

std::size_t Sequencer::StepStart(int step) const {
    // Each start is computed from the loop's beginning, so rounding errors do not add up. With
    // 81415 samples and 16 steps, step 1 starts at 5088 and step 2 at 10177, not at 10176.
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(step) * static_cast<double>(LoopSamples()) / StepCount()));
}

Buffer Sequencer::Render() const {
    const std::size_t loop = LoopSamples();
    Buffer out(loop, 0.0f);
    if (loop == 0) return out;
    for (const Track& track : tracks_) {
        if (!track.instrument) continue;
        // Repeated hits (drums, ostinatos) render once.
        std::map<std::tuple<float, float, float>, Buffer> rendered;
        for (const Note& note : track.notes) {
            assert(note.step >= 0 && note.step < StepCount());
            if (note.step < 0 || note.step >= StepCount()) continue;
            const float seconds = note.lengthSteps * StepSeconds();
            // The key does not include the instrument, so the cache has to stay local to one
            // track.
            const auto key = std::make_tuple(note.hz, seconds, note.velocity);
            auto it = rendered.find(key);
            if (it == rendered.end()) {
                it = rendered.emplace(key, track.instrument(note.hz, seconds, note.velocity)).first;
            }
            std::size_t at = StepStart(note.step);
            for (float s : it->second) {
                out[at] += track.gain * s;
                // A sound longer than the loop goes round again and adds onto itself.
                if (++at == loop) at = 0;
            }
        }
    }
    return out;
}

AudioClipRef Sequencer::RenderClip(std::string name, float peak) const {
    Buffer loop = Render();
    Normalize(loop, peak);
    return MakeClip(std::move(name), loop);
}

}  // namespace lr::synth
