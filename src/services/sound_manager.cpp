/*
 * Plays sound effects and one music track through a single player built on demand, and keeps the
 * mute and music switches in the preference store. Effects run as routines that count overlapping
 * copies per sound, while music follows a small state machine that advances even when no device
 * was given. The switches are read back from the store when needed, so no cached copy can disagree
 * with it.
 */
#include "services/sound_manager.h"

#include "platform/core/engine_statics.h"
#include "platform/storage/preference_store.h"

namespace lr {

Event<bool> SoundManager::MuteStatusChanged;
Event<bool> SoundManager::MusicStatusChanged;

namespace {
const EngineStatics kResetPerEngine([] {
    SoundManager::MuteStatusChanged.Clear();
    SoundManager::MusicStatusChanged.Clear();
});
}  // namespace

// Play counts start at zero, the music state at stopped, and fetchClips stays empty. The device
// pointer is shared, so the clone builds its own player on the same device.
SoundManager::SoundManager(const SoundManager& other)
    : ComponentOf(other),
      background{other.background.clip},
      button{other.button.clip},
      coin{other.coin.clip},
      healing{other.healing.clip},
      hitCar{other.hitCar.clip},
      rewarded{other.rewarded.clip},
      unlock{other.unlock.clip},
      tick{other.tick.clip},
      volume(other.volume),
      device_(other.device_) {}

void SoundManager::UseAudioDevice(AudioDevice& device) {
    if (device_ == &device) return;
    device_ = &device;
    // The old player is bound to the previous device; dropping it makes the next Player() call
    // build one on the new device.
    audioPlayer_.reset();
}

AudioPlayer* SoundManager::Player() {
    if (!audioPlayer_ && device_) {
        audioPlayer_ = std::make_unique<AudioPlayer>(*device_);
        audioPlayer_->SetVolume(volume);
    }
    return audioPlayer_.get();
}

void SoundManager::Start() {
    SetMute(IsMuted());
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (!sound.clip && fetchClips) fetchClips();
    if (!sound.clip) return;
    StartRoutine(CRPlaySound(&sound, autoScaleVolume, maxVolumeScale));
}

Routine SoundManager::CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale) {
    if (sound->simultaneousPlayCount >= kMaxSimultaneousPlays) co_return;
    ++sound->simultaneousPlayCount;
    float volumeScale = maxVolumeScale;
    // The count already includes this copy: with a maximum scale of 1.0 the third copy plays at
    // about 0.33, while the two before it keep the scale they started with.
    if (autoScaleVolume && sound->simultaneousPlayCount >= 1)
        volumeScale /= static_cast<float>(sound->simultaneousPlayCount);
    // Hold on to the clip: the scene data may swap the entry's clip while this copy sounds.
    AudioClipRef clip = sound->clip;
    if (AudioPlayer* player = Player()) player->PlayOneShot(clip, volumeScale);
    // The slot is released before the clip ends: a 2 s clip holds it for 1.4 s.
    co_await WaitSeconds{clip->Length() * kSlotHoldFraction};
    --sound->simultaneousPlayCount;
}

void SoundManager::PlayMusic(Sound& music, bool loop) {
    if (IsMusicOff()) return;
    if (AudioPlayer* player = Player()) {
        player->SetClip(music.clip);
        player->SetLoop(loop);
        player->Play();
    }
    musicState_ = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    if (musicState_ != PlayingState::Playing) return;
    if (AudioPlayer* player = Player()) player->Pause();
    musicState_ = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (musicState_ != PlayingState::Paused) return;
    if (AudioPlayer* player = Player()) player->UnPause();
    musicState_ = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (AudioPlayer* player = Player()) player->Stop();
    musicState_ = PlayingState::Stopped;
}

bool SoundManager::IsMuted() const {
    return PreferenceStore::Instance().GetInt(MUTE_PREF_KEY, UN_MUTED) == MUTED;
}

bool SoundManager::IsMusicOff() const {
    return PreferenceStore::Instance().GetInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF;
}

void SoundManager::ToggleMute() {
    bool muted = !IsMuted();
    PreferenceStore::Instance().SetInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
    // Listeners run before the player's flag changes, but IsMuted() already gives them the new
    // value.
    MuteStatusChanged.Raise(muted);
    SetMute(muted);
}

void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        PreferenceStore::Instance().SetInt(MUSIC_PREF_KEY, MUSIC_ON);
        // Stopped music stays silent here until the next PlayMusic call, since a call refused
        // while the switch was off is not remembered.
        if (musicState_ == PlayingState::Paused) ResumeMusic();
        MusicStatusChanged.Raise(true);
    } else {
        PreferenceStore::Instance().SetInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState_ == PlayingState::Playing) PauseMusic();
        MusicStatusChanged.Raise(false);
    }
}

void SoundManager::SetMute(bool isMuted) {
    if (AudioPlayer* player = Player()) player->SetMute(isMuted);
}

}  // namespace lr
