/*
 * Logs device calls as comparable events and runs a small state machine in place of real playback.
 * Each operation records its raw arguments first and only then updates the simulated state, so
 * calls that change nothing still appear in the log. Time stands still between calls to Advance,
 * which makes the position and the end of a clip repeatable in tests.
 */
#include "platform/audio/recording_audio_device.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "platform/core/math.h"

namespace lr {

const char* ToString(AudioCall call) {
    switch (call) {
        case AudioCall::Open:
            return "Open";
        case AudioCall::PlaySource:
            return "PlaySource";
        case AudioCall::PauseSource:
            return "PauseSource";
        case AudioCall::ResumeSource:
            return "ResumeSource";
        case AudioCall::StopSource:
            return "StopSource";
        case AudioCall::SetSourceVolume:
            return "SetSourceVolume";
        case AudioCall::SetSourceMuted:
            return "SetSourceMuted";
        case AudioCall::PlayOneShot:
            return "PlayOneShot";
    }
    return "?";
}

// Kinds without arguments print empty brackets, as in StopSource(). Flags print as 0 or 1 unless
// the stream has boolalpha set.
std::ostream& operator<<(std::ostream& out, const AudioEvent& event) {
    out << ToString(event.kind) << '(';
    switch (event.kind) {
        case AudioCall::PlaySource:
            out << event.clip << ", loop=" << event.loop;
            break;
        case AudioCall::SetSourceVolume:
            out << event.volume;
            break;
        case AudioCall::SetSourceMuted:
            out << event.muted;
            break;
        case AudioCall::PlayOneShot:
            out << event.clip << ", " << event.volume;
            break;
        default:
            break;
    }
    return out << ')';
}

void RecordingAudioDevice::Record(AudioCall kind, const AudioClipRef& clip, bool loop, float volume,
                                  bool muted) {
    AudioEvent event;
    event.kind = kind;
    if (clip) event.clip = clip->name;
    event.loop = loop;
    event.volume = volume;
    event.muted = muted;
    events_.push_back(std::move(event));
}

bool RecordingAudioDevice::Open() {
    Record(AudioCall::Open);
    open_ = true;
    return true;
}

void RecordingAudioDevice::PlaySource(const AudioClipRef& clip, bool loop) {
    Record(AudioCall::PlaySource, clip, loop);
    clip_ = clip;
    loop_ = loop;
    position_ = 0.0f;
    // A null clip leaves the source stopped, so Playing and Paused imply a non-null clip_. Advance
    // relies on this when it dereferences clip_.
    state_ = clip ? State::Playing : State::Stopped;
}

void RecordingAudioDevice::PauseSource() {
    Record(AudioCall::PauseSource);
    if (state_ == State::Playing) state_ = State::Paused;
}

void RecordingAudioDevice::ResumeSource() {
    Record(AudioCall::ResumeSource);
    if (state_ == State::Paused) state_ = State::Playing;
}

void RecordingAudioDevice::StopSource() {
    Record(AudioCall::StopSource);
    state_ = State::Stopped;
    clip_.reset();
    position_ = 0.0f;
}

void RecordingAudioDevice::SetSourceVolume(float volume) {
    // The event keeps the argument as passed while the state keeps the clamped value: 1.5 is
    // logged as 1.5, but SourceVolume then returns 1.
    Record(AudioCall::SetSourceVolume, nullptr, false, volume);
    volume_ = std::isnan(volume) ? 0.0f : Clamp01(volume);
}

void RecordingAudioDevice::SetSourceMuted(bool muted) {
    Record(AudioCall::SetSourceMuted, nullptr, false, 0.0f, muted);
    muted_ = muted;
}

void RecordingAudioDevice::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    // One-shots exist only as events; the simulated source is left alone.
    Record(AudioCall::PlayOneShot, clip, false, volumeScale);
}

void RecordingAudioDevice::Advance(float seconds) {
    if (state_ != State::Playing || seconds <= 0.0f) return;
    const float length = clip_->Length();
    position_ += seconds;
    // A 2 s loop at 1.5 s advanced by 1 s wraps from 2.5 to 0.5. A clip of length 0 must not reach
    // fmod, which would give NaN, so it stops in the other branch even when looping.
    if (loop_ && length > 0.0f) {
        position_ = std::fmod(position_, length);
    } else if (position_ >= length) {
        state_ = State::Stopped;
        clip_.reset();
        position_ = 0.0f;
    }
}

}  // namespace lr
