#include "content/sounds/background_music_loader.h"

#include "content/sounds/game_sounds.h"
#include "platform/core/scene_object.h"
#include "services/sound_manager.h"

namespace lr {

void BackgroundMusicLoader::Start() {
    if (!loaded_) StartRoutine(Load());
}

Routine BackgroundMusicLoader::Load() {
    co_await NextFrame{};
    SoundManager* sound = Object().GetComponentInChildren<SoundManager>(true);
    if (sound && !sound->background.clip) sound->background.clip = BuildBackgroundMusic();
    loaded_ = true;
}

}  // namespace lr
