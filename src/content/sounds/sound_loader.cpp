#include "content/sounds/sound_loader.h"

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "services/sound_manager.h"

namespace lr {

SoundManager* SoundLoader::Sound() {
    return Object().GetComponentInChildren<SoundManager>(true);
}

void SoundLoader::Awake() {
    if (loaded_ || effectsLoaded_ || effects_.Started()) return;
    effects_.Start(BuildEffectSounds);
    // A sound played before the effects are handed over waits for them.
    if (SoundManager* sound = Sound())
        sound->fetchClips = [self = Handle<SoundLoader>(this)] {
            if (SoundLoader* loader = self.Get()) loader->TakeEffects(true);
        };
}

void SoundLoader::TakeEffects(bool wait) {
    if (effectsLoaded_ || !effects_.Started()) return;
    std::optional<GameSounds> clips = wait ? effects_.Take() : effects_.TryTake();
    if (!clips) return;
    effectsLoaded_ = true;
    if (SoundManager* sound = Sound()) {
        sound->fetchClips = nullptr;
        sound->button.clip = clips->button;
        sound->coin.clip = clips->coin;
        sound->healing.clip = clips->healing;
        sound->hitCar.clip = clips->hitCar;
        sound->rewarded.clip = clips->rewarded;
        sound->unlock.clip = clips->unlock;
        sound->tick.clip = clips->tick;
    }
}

void SoundLoader::Start() {
    TakeEffects(false);
    // Queued behind the pictures the scene build asked for, which the next frames may draw.
    if (!loaded_ && !music_.Started()) music_.Start(BuildBackgroundMusic);
}

void SoundLoader::Update() {
    if (loaded_) return;
    TakeEffects(framesWaited_ + 1 >= kEffectsLatestFrame);
    // The track is there by the time it was when it was rendered on the frame thread a part
    // per frame; a run at a fixed frame time (tests, scripts) waits for it then, so it hears
    // the music at the same moment however fast it runs.
    std::optional<AudioClipRef> music =
        ++framesWaited_ < kLatestFrame ? music_.TryTake() : music_.Take();
    if (music) {
        SoundManager* sound = Sound();
        if (sound && !sound->background.clip) sound->background.clip = std::move(*music);
        loaded_ = true;
    }
}

}  // namespace lr
