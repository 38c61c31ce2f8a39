#pragma once
// Renders the background track after the first frame is on screen, so the game starts at once.

#include "platform/core/behaviour.h"

namespace lr {

/// On the service holder next to the SoundManager. From the frame after it starts (the first
/// frame has been drawn by then) it renders the background track four bars of one instrument
/// per frame (about 40 frames), so no frame stalls for long, then hands the loop to the sound
/// service's `background` entry. The holder survives scene loads, so this happens once per process.
/// The game asks for music half a second after play starts at the earliest; until the track is
/// there that does nothing.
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
