/*
 * Forwards transport calls to the borrowed device and keeps only the clip, loop flag, volume and
 * mute flag itself. Playing, paused and position are asked of the device on each call, so there is
 * no second copy of that state to fall out of step.
 */
#include "platform/audio/audio_player.h"

#include <cmath>
#include <utility>

#include "platform/core/math.h"

namespace lr {

AudioPlayer::AudioPlayer(AudioDevice& device) : device_(device) {
    // The device may have served an earlier player; start from a known state.
    device_.SetSourceVolume(volume_);
    device_.SetSourceMuted(muted_);
}

AudioPlayer::~AudioPlayer() {
    device_.StopSource();
}

void AudioPlayer::SetClip(AudioClipRef clip) {
    // Compares handles, not contents: an equal sound in another AudioClip counts as a change.
    if (clip == clip_) return;
    if (device_.IsSourcePlaying() || device_.IsSourcePaused()) device_.StopSource();
    clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : Clamp01(volume);
    device_.SetSourceVolume(volume_);
}

void AudioPlayer::SetMute(bool muted) {
    muted_ = muted;
    device_.SetSourceMuted(muted_);
}

void AudioPlayer::Play() {
    if (!clip_) return;
    device_.PlaySource(clip_, loop_);
}

void AudioPlayer::Pause() {
    device_.PauseSource();
}

void AudioPlayer::UnPause() {
    device_.ResumeSource();
}

void AudioPlayer::Stop() {
    device_.StopSource();
}

bool AudioPlayer::IsPlaying() const {
    return device_.IsSourcePlaying();
}

bool AudioPlayer::IsPaused() const {
    return device_.IsSourcePaused();
}

float AudioPlayer::Time() const {
    return device_.SourcePosition();
}

void AudioPlayer::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    // Only the lower end is limited here, since a scale above 1 can still give a valid product: 2
    // at volume 0.25 is 0.5.
    device_.PlayOneShot(clip, std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f));
}

}  // namespace lr
