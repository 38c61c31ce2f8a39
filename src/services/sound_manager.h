#pragma once
// The sound service: named sound effects with an overlap limit, one music track, and the
// persistent sound and music switches.

#include <functional>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_player.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"

namespace lr {

/// One named sound. `clip` is scene data (none = the sound is unset and playing it does
/// nothing); `simultaneousPlayCount` is the number of copies counted as playing, kept by the
/// sound service.
struct Sound {
    AudioClipRef clip;
    int simultaneousPlayCount = 0;
};

/// Music transport state.
enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

/// Sound service on the service holder. Everything plays through one AudioPlayer the service
/// owns, made on first use on the audio device it was given (UseAudioDevice); without a device
/// the operations keep their state and switches but make no sound.
class SoundManager final : public BehaviourOf<SoundManager> {
  public:
    static constexpr const char* MUTE_PREF_KEY = "MutePreference";
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int MUSIC_OFF = 0;
    static constexpr int MUSIC_ON = 1;
    /// Copies of one sound that may be counted as playing at once.
    static constexpr int kMaxSimultaneousPlays = 7;
    /// A copy frees its slot after this fraction of its clip's length.
    static constexpr float kSlotHoldFraction = 0.7f;

    /// Raised by ToggleMute with the new state (true = just muted).
    static Event<bool> MuteStatusChanged;
    /// Raised by ToggleMusic with the new state (true = music just switched on).
    static Event<bool> MusicStatusChanged;

    // Named sounds (scene data sets their clips).
    Sound background, button, coin, healing, hitCar, rewarded, unlock, tick;
    /// Tuning (scene data): base volume of the audio player, a linear gain in [0, 1].
    float volume = 1.0f;
    /// Set by whoever renders the clips in the background: called when a sound without a clip
    /// is played, to hand over the clips still on their way (waiting for them). A copy of the
    /// service has none.
    std::function<void()> fetchClips;

    SoundManager() = default;
    /// Clones keep the scene data (clips, volume), not the player or the counters.
    SoundManager(const SoundManager& other);

    /// Borrows `device` for the service's whole life (it must outlive the service). The app
    /// hands over its output (GameContent::audio); tests a RecordingAudioDevice. The player is
    /// made on first use (at the latest at the first frame), so a duplicate holder destroyed on
    /// creation never touches the device: call nothing else on it before its holder is live.
    void UseAudioDevice(AudioDevice& device);
    /// The player everything plays through; nullptr while no device was given.
    AudioPlayer* Player();

    /// Starts the playback routine of `sound` on this service (so it outlives the caller's
    /// scene). `sound` must be one of this service's entries. Up to kMaxSimultaneousPlays
    /// copies overlap; the n-th plays at maxVolumeScale / n when autoScaleVolume is set; more
    /// are dropped. Each copy holds its slot for kSlotHoldFraction of its clip's length.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);
    /// Plays `music` on the player's source unless music is switched off (then nothing changes).
    void PlayMusic(Sound& music, bool loop = true);
    /// Playing → Paused; otherwise nothing.
    void PauseMusic();
    /// Paused → Playing; otherwise nothing.
    void ResumeMusic();
    /// Stops the source, from any state.
    void StopMusic();
    PlayingState MusicState() const { return musicState_; }

    /// The stored sound switch: true when muted (absent = not muted).
    bool IsMuted() const;
    /// The stored music switch: true when off (absent = on).
    bool IsMusicOff() const;
    /// Flips and stores the sound switch, announces it and applies it to the player.
    void ToggleMute();
    /// Flips and stores the music switch; pauses playing music or resumes paused music.
    void ToggleMusic();
    /// Sets the player's mute flag (music and effects alike) without storing anything.
    void SetMute(bool isMuted);

  protected:
    void Start() override;

  private:
    Routine CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale);

    AudioDevice* device_ = nullptr;
    std::unique_ptr<AudioPlayer> audioPlayer_;
    PlayingState musicState_ = PlayingState::Stopped;
};

}  // namespace lr
