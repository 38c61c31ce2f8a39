#pragma once
// Real sound output through SDL2_mixer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace lr {

/// An AudioDevice on SDL2_mixer: 44100 Hz stereo 16-bit output. The source voice is streamed
/// from its clip by the mixer's music hook: a clip at the output rate (every clip of the game)
/// is read where it lies, a mono one spread over both channels as it is mixed, so the music
/// track is held once. One-shots play on mixer channels 1..n; their clips, and a source clip
/// at another rate, are converted to the output format the first time they play and kept
/// while the clip lives, so replaying a clip allocates nothing.
///
/// SDL2_mixer has one mixer per process, so only one SdlMixerDevice can be open at a time; a
/// second one runs silent. When the output cannot be opened (no audio driver, no device) Open
/// logs one line and the device runs silent: every call is a no-op. Destroy the device before
/// any SDL_Quit, since it closes the audio subsystem it opened.
class SdlMixerDevice final : public AudioDevice {
  public:
    /// Default number of overlapping one-shot voices.
    static constexpr int kDefaultOneShotVoices = 64;

    /// Prepares a device with `oneShotVoices` voices for one-shots (at least 1); opens nothing.
    explicit SdlMixerDevice(int oneShotVoices = kDefaultOneShotVoices);
    /// Stops every voice and closes the output if this device opened it.
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    bool Open() override;
    bool IsOpen() const override { return open_; }
    void PlaySource(const AudioClipRef& clip, bool loop) override;
    void PauseSource() override;
    void ResumeSource() override;
    void StopSource() override;
    void SetSourceVolume(float volume) override;
    void SetSourceMuted(bool muted) override;
    void PlayOneShot(const AudioClipRef& clip, float volumeScale) override;
    bool IsSourcePlaying() const override;
    bool IsSourcePaused() const override;
    float SourcePosition() const override;

    /// Number of one-shot voices sounding now (muted ones included); 0 when silent.
    int ActiveOneShots() const;
    /// Output frames the mixer has produced since Open (any thread may have advanced it).
    std::uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }
    /// Largest absolute output sample, in [0, 1], mixed since the last ResetOutputPeak (or Open).
    float OutputPeak() const;
    /// Starts a new peak measurement. Mixing done after this call is what OutputPeak reports.
    void ResetOutputPeak() { outputPeak_.store(0, std::memory_order_relaxed); }

  private:
    /// A clip converted to the output format, alive while its clip is.
    struct PreparedClip;

    /// The PCM the source streams from; changed only while the music hook is unhooked.
    struct SourceStream {
        const int16_t* samples = nullptr;
        std::uint64_t frames = 0;
        int channels = 0;
        bool loop = false;
    };

    PreparedClip* Prepare(const AudioClipRef& clip);
    void EvictDeadClips();
    void ApplyVoiceVolume(int channel);
    void ApplySourceGain();
    /// Halts the source stream (waiting out a mix in progress) and forgets its clip.
    void HaltSource();
    void Close();
    static void MixSource(void* self, std::uint8_t* stream, int length);
    static void MeterOutput(void* self, std::uint8_t* stream, int length);

    int oneShotVoices_;
    bool attempted_ = false;
    bool open_ = false;
    int outputRate_ = 0;
    int outputChannels_ = 0;
    int bytesPerFrame_ = 4;

    std::vector<std::unique_ptr<PreparedClip>> prepared_;
    // Per mixer channel: the prepared clip it last started and its volume scale.
    std::vector<const PreparedClip*> voiceClip_;
    std::vector<float> voiceScale_;
    int nextVoice_ = 1;

    // The clip the source plays, held here so its samples outlive the stream reading them.
    AudioClipRef sourceClip_;
    SourceStream source_;
    float volume_ = 1.0f;
    bool muted_ = false;

    // Read by the mixer thread as it mixes the source.
    std::atomic<int> sourceGain_{0};  ///< in mixer volume steps, 0..MIX_MAX_VOLUME
    std::atomic<bool> sourcePaused_{false};
    // Written by the mixer thread: the source's next frame, and whether a non-looping source
    // has reached its end.
    std::atomic<std::uint64_t> sourceFrame_{0};
    std::atomic<bool> sourceEnded_{false};
    std::atomic<std::uint64_t> framesMixed_{0};
    std::atomic<int> outputPeak_{0};
};

}  // namespace lr
