/*
 * Mixes the background loop part by part in a routine spread over frames, then gives the sound
 * service the finished clip.
 */
#include "content/sounds/background_music_loader.h"

#include <vector>

#include "content/sounds/background_music.h"
#include "platform/core/scene_object.h"
#include "services/sound_manager.h"

namespace lr {

void BackgroundMusicLoader::Start() {
    if (!loaded_) StartRoutine(Load());
}

Routine BackgroundMusicLoader::Load() {
    co_await NextFrame{};
    synth::Buffer mix;
    for (const synth::Track& part : BackgroundMusicParts()) {
        synth::MixInto(mix, RenderBackgroundTrack(part));
        co_await NextFrame{};
    }
    SoundManager* sound = Object().GetComponentInChildren<SoundManager>(true);
    // A clip already set is kept; `loaded_` turns true either way, even when no SoundManager is
    // found.
    if (sound && !sound->background.clip) sound->background.clip = FinishBackgroundMusic(mix);
    loaded_ = true;
}

}  // namespace lr
