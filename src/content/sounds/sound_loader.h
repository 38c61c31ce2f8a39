#pragma once
// Renders the game's sounds on the background worker while the scene builds and the first
// frames draw, and hands them to the sound service.

#include "content/sounds/game_sounds.h"
#include "platform/core/background_task.h"
#include "platform/core/behaviour.h"

namespace lr {

/// On the service holder next to the SoundManager. The effects are rendered from the moment it
/// is created and handed over in the first frame that finds them done, at the latest at the
/// kEffectsLatestFrame-th (which waits for them if need be), or when a sound is played before
/// (SoundManager::fetchClips, which waits for them): they take a few tens of milliseconds,
/// which the first frame on screen would otherwise wait. The background track is rendered after
/// them, from the first frame on, and handed to the sound service's `background` entry in the first
/// frame that finds it done, and at the latest at the kLatestFrame-th frame (which waits for it if
/// need be). The holder survives scene loads, so this happens once per process. The game asks for
/// music half a second after play starts at the earliest; until the track is there that does
/// nothing.
class SoundLoader final : public BehaviourOf<SoundLoader> {
  public:
    SoundLoader() = default;
    /// Clones start over: they render their own sounds.
    SoundLoader(const SoundLoader& other) : ComponentOf(other) {}

    static constexpr int kEffectsLatestFrame = 6;
    static constexpr int kLatestFrame = 45;

    /// True once the track has been handed over.
    bool Loaded() const { return loaded_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    class SoundManager* Sound();
    /// Hands the rendered effects to the sound service: waits for them when `wait`.
    void TakeEffects(bool wait);

    BackgroundTask<GameSounds> effects_;
    BackgroundTask<AudioClipRef> music_;
    int framesWaited_ = 0;
    bool loaded_ = false, effectsLoaded_ = false;
};

}  // namespace lr
