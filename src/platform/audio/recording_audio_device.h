#pragma once
// An audio device for tests: it records every call and simulates the source's transport.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace lr {

/// The AudioDevice operations, as recorded.
enum class AudioCall {
    Open,
    PlaySource,
    PauseSource,
    ResumeSource,
    StopSource,
    SetSourceVolume,
    SetSourceMuted,
    PlayOneShot,
};

/// One recorded call with its arguments; fields a call does not take keep their defaults.
struct AudioEvent {
    AudioCall kind = AudioCall::Open;
    /// Name of the clip passed to PlaySource / PlayOneShot; empty for a null clip.
    std::string clip;
    /// PlaySource's loop flag.
    bool loop = false;
    /// SetSourceVolume's volume or PlayOneShot's volume scale, exactly as passed.
    float volume = 0.0f;
    /// SetSourceMuted's flag.
    bool muted = false;

    bool operator==(const AudioEvent&) const = default;
};

/// Name of a call, e.g. "PlayOneShot".
const char* ToString(AudioCall call);
/// Readable form for test failure messages, e.g. `PlayOneShot(coin, 0.5)`.
std::ostream& operator<<(std::ostream& out, const AudioEvent& event);

/// Records every call in order (no-ops included, so callers' redundant calls show) and keeps a
/// simulated source whose clock moves only through Advance. It makes no sound.
class RecordingAudioDevice final : public AudioDevice {
  public:
    bool Open() override;
    bool IsOpen() const override { return open_; }
    void PlaySource(const AudioClipRef& clip, bool loop) override;
    void PauseSource() override;
    void ResumeSource() override;
    void StopSource() override;
    void SetSourceVolume(float volume) override;
    void SetSourceMuted(bool muted) override;
    void PlayOneShot(const AudioClipRef& clip, float volumeScale) override;
    bool IsSourcePlaying() const override { return state_ == State::Playing; }
    bool IsSourcePaused() const override { return state_ == State::Paused; }
    float SourcePosition() const override { return position_; }

    /// Every call so far, oldest first.
    const std::vector<AudioEvent>& Events() const { return events_; }
    /// Forgets the recorded calls; the simulated state stays.
    void ClearEvents() { events_.clear(); }
    /// Moves the simulated source clock by `seconds` of playback: a playing source advances, a
    /// loop wraps, a non-looping clip that reaches its end stops. Paused or stopped: no change.
    void Advance(float seconds);

    /// The source clip of the last PlaySource; null after StopSource or the clip's end.
    const AudioClipRef& SourceClip() const { return clip_; }
    /// The last volume set, clamped to [0, 1]; 1 initially.
    float SourceVolume() const { return volume_; }
    /// The last mute flag set; false initially.
    bool SourceMuted() const { return muted_; }

  private:
    enum class State { Stopped, Playing, Paused };

    void Record(AudioCall kind, const AudioClipRef& clip = nullptr, bool loop = false,
                float volume = 0.0f, bool muted = false);

    std::vector<AudioEvent> events_;
    bool open_ = false;
    AudioClipRef clip_;
    bool loop_ = false;
    State state_ = State::Stopped;
    float position_ = 0.0f;
    float volume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace lr
