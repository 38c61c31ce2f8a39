#pragma once
// The mixer backend under the audio player: one source voice plus any number of one-shot voices.

#include "platform/audio/audio_clip.h"

namespace lr {

/// A sound output with one source voice (music or a looping sound) and overlapping one-shot
/// voices. All calls come from the frame-loop thread. Volumes are linear gains in [0, 1]; values
/// outside are clamped. Until Open succeeds, or when it fails, every call is a harmless no-op and
/// the queries report a stopped source.
///
/// Mute silences the source and every one-shot voice (those sounding and those started later)
/// without stopping them: the source keeps its position and one-shots run their course
/// unheard, so unmuting brings back whatever is still sounding.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// Opens the output. Returns true when sound will be heard; false means the device runs
    /// silent (a failure has been logged once). Calling it again returns the first answer.
    virtual bool Open() = 0;
    /// True after a successful Open.
    virtual bool IsOpen() const = 0;

    /// Starts `clip` on the source voice from its beginning, replacing whatever the source was
    /// playing or had paused. `loop` repeats it seamlessly until stopped. A null clip stops the
    /// source.
    virtual void PlaySource(const AudioClipRef& clip, bool loop) = 0;
    /// Pauses the source at its position; no effect unless it is playing.
    virtual void PauseSource() = 0;
    /// Continues a paused source from where it paused; no effect unless it is paused.
    virtual void ResumeSource() = 0;
    /// Stops the source and forgets its position; no effect when already stopped.
    virtual void StopSource() = 0;
    /// Sets the source gain, which also scales every one-shot (they play through the source).
    /// Applies at once, also to voices already sounding.
    virtual void SetSourceVolume(float volume) = 0;
    /// Mutes or unmutes the source and all one-shots (see the class comment).
    virtual void SetSourceMuted(bool muted) = 0;

    /// Plays `clip` once on a free one-shot voice at `volumeScale` × the source volume, mixed over
    /// the source and other one-shots. Null clips are ignored; when every voice is busy the
    /// sound is dropped.
    virtual void PlayOneShot(const AudioClipRef& clip, float volumeScale) = 0;

    /// True while the source is audibly advancing (muted counts as playing); false when
    /// stopped, paused, or after a non-looping clip has reached its end.
    virtual bool IsSourcePlaying() const = 0;
    /// True while the source is paused.
    virtual bool IsSourcePaused() const = 0;
    /// Seconds into the source clip (wrapped into the clip for a loop); kept while paused, 0 when
    /// stopped or ended.
    virtual float SourcePosition() const = 0;
};

}  // namespace lr
