#pragma once
// The game's sounds, all made in code: the looping background track and the seven effects
// the sound service names.

#include "platform/audio/audio_clip.h"

namespace lr {

/// One clip per named sound of the sound service.
struct GameSounds {
    AudioClipRef background;  ///< looping driving track (about 30 s)
    AudioClipRef button;      ///< UI click
    AudioClipRef coin;        ///< money pack pickup
    AudioClipRef healing;     ///< health pack: rising shimmer
    AudioClipRef hitCar;      ///< crunch of a hit traffic car
    AudioClipRef rewarded;    ///< small fanfare at the end of a coin reward
    AudioClipRef unlock;      ///< sparkly arpeggio: car unlocked, upgrade bought
    AudioClipRef tick;        ///< carousel snap tick
};

/// Renders every clip (deterministic; takes a few tens of milliseconds, most of it the music).
GameSounds BuildGameSounds();

/// The background track alone: a seamless loop of 16 bars at 128 beats per minute.
AudioClipRef BuildBackgroundMusic();

/// The effects alone (background left empty).
GameSounds BuildEffectSounds();

}  // namespace lr
