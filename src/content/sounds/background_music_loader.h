#pragma once
// Renders the background track after the first frame is on screen, so the game starts at once.

#include "platform/core/behaviour.h"

namespace lr {

/// On the service holder next to the SoundManager: one frame after it starts (the first frame
/// has been drawn by then) it renders the background track, once per process since the holder
/// survives scene loads, and hands it to the sound service's `background` entry. The game asks
/// for music at the earliest half a second after play starts; until the track is there the
/// request does nothing.
class BackgroundMusicLoader final : public BehaviourOf<BackgroundMusicLoader> {
  public:
    /// True once the track has been handed over.
    bool Loaded() const { return loaded_; }

  protected:
    void Start() override;

  private:
    Routine Load();
    bool loaded_ = false;
};

}  // namespace lr
