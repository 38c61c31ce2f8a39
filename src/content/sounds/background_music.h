#pragma once
// The background track in parts, so it can be rendered a track at a time over several frames.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"

namespace lr {

/// The instruments and notes of the background loop (drums, bass, pad, arpeggio, lead).
std::vector<synth::Track> BackgroundMusicTracks();
/// The same tracks cut into parts of four bars each (notes ringing on past a part's end stay
/// with it); the loop is the sum of the parts.
std::vector<synth::Track> BackgroundMusicParts();
/// The loop's grid: 16 bars of 4/4 at 128 beats per minute, sixteenth-note steps, no tracks.
synth::Sequencer BackgroundMusicSequencer();
/// One track (or part) rendered over the whole loop, wrapping notes included.
synth::Buffer RenderBackgroundTrack(const synth::Track& track);
/// The mixed loop as the "background" clip, levelled below the effects.
AudioClipRef FinishBackgroundMusic(synth::Buffer mix);

}  // namespace lr
