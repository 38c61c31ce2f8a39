#pragma once
// The background track: its instruments and notes on the loop's grid, and the finished loop.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"

namespace lr {

/// The instruments and notes of the background loop (drums, bass, pad, arpeggio, lead).
std::vector<synth::Track> BackgroundMusicTracks();
/// The loop's grid: 16 bars of 4/4 at 128 beats per minute, sixteenth-note steps, no tracks.
synth::Sequencer BackgroundMusicSequencer();
/// The mixed loop as the "background" clip, levelled below the effects.
AudioClipRef FinishBackgroundMusic(synth::Buffer mix);

}  // namespace lr
