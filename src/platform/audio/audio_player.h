#pragma once
// The engine's audio player: one source (a clip with transport, loop, volume and mute) plus
// one-shot sounds played through it.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace lr {

/// One sound source on a borrowed AudioDevice. The source holds a clip and plays it with the
/// usual transport; PlayOneShot overlays fire-and-forget copies of other clips through the same
/// source, so they follow its volume and its mute flag. Frame-loop thread only.
///
/// Mute is a switch on the whole player, not a transport state: while muted the source keeps
/// playing and advancing unheard and one-shots still start and run their course unheard;
/// unmuting makes audible again whatever is still sounding. Nothing is lost or replayed.
///
/// One player per device; the device must outlive the player.
class AudioPlayer {
  public:
    /// Borrows `device` (already opened, or silent) for the player's whole life and puts it in
    /// the player's initial state: volume 1, not muted.
    explicit AudioPlayer(AudioDevice& device);
    /// Stops the source. One-shots already started play on to their end.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// Sets the source's clip; null means none. Changing to a different clip stops the source
    /// if it was playing or paused (the old clip falls silent); setting the same clip again
    /// changes nothing. The new clip sounds at the next Play.
    void SetClip(AudioClipRef clip);
    /// The source's clip; null when none was set.
    const AudioClipRef& Clip() const { return clip_; }

    /// Sets whether Play repeats the clip seamlessly until stopped. Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    /// The loop flag; false initially.
    bool Loop() const { return loop_; }

    /// Sets the base volume, a linear gain clamped to [0, 1] (NaN reads as 0). It scales the
    /// source and every one-shot, those already sounding included.
    void SetVolume(float volume);
    /// The base volume; 1 initially.
    float Volume() const { return volume_; }

    /// Mutes or unmutes the source and its one-shots (see the class comment).
    void SetMute(bool muted);
    /// The mute flag; false initially.
    bool Mute() const { return muted_; }

    /// Plays the clip from its beginning with the current loop flag, restarting it when it was
    /// already playing or paused. Without a clip it does nothing.
    void Play();
    /// Pauses a playing source, keeping its position; otherwise does nothing.
    void Pause();
    /// Continues a paused source from its position; otherwise does nothing.
    void UnPause();
    /// Same as UnPause.
    void Resume() { UnPause(); }
    /// Stops the source and rewinds it to the start; the clip stays set.
    void Stop();

    /// True while the source is playing (muted included); false when stopped, paused, or after
    /// a non-looping clip has ended.
    bool IsPlaying() const;
    /// True while the source is paused.
    bool IsPaused() const;
    /// Seconds into the clip (within the clip for a loop); kept while paused; 0 when stopped.
    float Time() const;

    /// Plays `clip` once, overlapping the source and other one-shots, at `volumeScale` × the base
    /// volume (the product is clamped to [0, 1]). It cannot be stopped or paused and does not
    /// change the source. A null clip does nothing; when the device has no free voice the sound
    /// is dropped.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);

  private:
    AudioDevice& device_;
    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace lr
