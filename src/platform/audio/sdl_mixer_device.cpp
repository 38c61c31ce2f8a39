/*
 * Plays sound through SDL2_mixer along two paths. The source is mixed by hand in MixSource, called
 * on the mixer's thread through the music hook, while one-shots run on mixer channels 1 and up
 * from samples that Prepare has converted to the output format and cached. The frame-loop thread
 * changes the source stream only while the hook is removed; pause, end, gain and position cross
 * between the threads as atomics. Open must succeed before anything sounds, but volume and mute
 * set earlier are kept and applied later.
 */
#include "platform/audio/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/alsa_quiet.h"
#include "platform/core/math.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// Frames per mixer callback, about 23 ms at 44100 Hz. Pause and source gain are read once per
// callback, so they take effect in steps of this size.
constexpr int kChunkFrames = 1024;

// SDL2_mixer's mixer is process-wide; this records whether some device already holds it.
bool mixerHeld = false;

// Maps a gain to the mixer's 0 to 128 scale, rounding to the nearest step: 0.5 becomes 64, and
// anything above 1 stays at 128.
int ToMixVolume(float gain) {
    return static_cast<int>(std::lround(Clamp01(gain) * static_cast<float>(MIX_MAX_VOLUME)));
}

bool IsPlayable(const AudioClip& clip) {
    if (clip.FrameCount() > 0 && clip.sampleRate > 0 && clip.channels >= 1 && clip.channels <= 2)
        return true;
    Logf("Audio: clip \"%s\" has no playable samples", clip.name.c_str());
    return false;
}

}  // namespace

// A clip converted to the output format, with the mixer chunk that points into it. The chunk
// borrows pcm, so pcm must not be resized once the chunk exists, and the object must outlive any
// channel playing it.
struct SdlMixerDevice::PreparedClip {
    // Weak, so the cache does not keep a clip alive; an expired pointer marks the entry for
    // eviction.
    std::weak_ptr<const AudioClip> clip;
    // The clip's address, used only for comparison and never dereferenced.
    const AudioClip* key = nullptr;
    std::vector<Uint8> pcm;
    std::uint64_t frames = 0;
    Mix_Chunk* chunk = nullptr;

    PreparedClip() = default;
    // A copy would free the same chunk twice.
    PreparedClip(const PreparedClip&) = delete;
    PreparedClip& operator=(const PreparedClip&) = delete;
    // QuickLoad chunks do not own their samples: freeing one releases only the header.
    ~PreparedClip() {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
};

// At least one voice is kept even when assertions are compiled out, because PlayOneShot takes a
// remainder by the voice count.
SdlMixerDevice::SdlMixerDevice(int oneShotVoices) : oneShotVoices_(std::max(oneShotVoices, 1)) {
    assert(oneShotVoices >= 1);
}

SdlMixerDevice::~SdlMixerDevice() {
    Close();
}

bool SdlMixerDevice::Open() {
    if (attempted_) return open_;
    // Set before the first check, so a failed attempt is final too: later calls return false
    // without trying or logging again.
    attempted_ = true;
    if (mixerHeld) {
        Log("Audio: the mixer is already in use by another device; this one stays silent");
        return false;
    }
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Logf("Audio: no sound output (%s); the game runs silent", SDL_GetError());
        return false;
    }
    // No format changes allowed: SDL converts to the hardware, and we always mix 44100 stereo.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) !=
        0) {
        Logf("Audio: cannot open the sound device (%s); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Conversion, mixing and positions all use the format the mixer reports. For 16-bit stereo,
    // bytesPerFrame_ is 16 / 8 * 2 = 4.
    Mix_QuerySpec(&rate, &format, &channels);
    outputRate_ = rate;
    outputChannels_ = channels;
    bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;

    const int total = 1 + oneShotVoices_;
    Mix_AllocateChannels(total);
    // Channel 0 is left unused (the source plays through the music hook), so one-shots keep
    // the channels 1..n the voice bookkeeping counts on.
    Mix_ReserveChannels(1);
    voiceClip_.assign(static_cast<std::size_t>(total), nullptr);
    voiceScale_.assign(static_cast<std::size_t>(total), 1.0f);
    // Brings in a volume or mute flag set before Open, when there were no channels to apply it to.
    for (int ch = 0; ch < total; ++ch) ApplyVoiceVolume(ch);
    // Installed only after bytesPerFrame_ is known, since the callback divides by it on the
    // mixer's thread.
    Mix_SetPostMix(&SdlMixerDevice::MeterOutput, this);

    mixerHeld = true;
    open_ = true;
    return true;
}

// Both callbacks hold a pointer to this device and the channels read from prepared_, so hooks and
// channels are stopped and the mixer closed before the samples are freed. Without a successful
// Open there is nothing to undo.
void SdlMixerDevice::Close() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    HaltSource();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    // The mixer thread is gone; the converted samples can go.
    prepared_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerHeld = false;
    open_ = false;
}

// Returns the cached conversion of a non-null clip, building it on first use, or null when the
// clip cannot be played or converted. Failures are not cached, so each new attempt tries and logs
// again. The returned pointer survives growth of prepared_, because each entry is held by its own
// unique_ptr.
SdlMixerDevice::PreparedClip* SdlMixerDevice::Prepare(const AudioClipRef& clip) {
    for (auto& p : prepared_) {
        // The address alone is not enough: a new clip may be allocated where a dead one was, and
        // would then be given the wrong samples.
        if (p->key == clip.get() && !p->clip.expired()) return p.get();
    }
    EvictDeadClips();
    if (!IsPlayable(*clip)) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                          AUDIO_S16SYS, static_cast<Uint8>(outputChannels_), outputRate_) < 0) {
        Logf("Audio: cannot convert clip \"%s\" (%s)", clip->name.c_str(), SDL_GetError());
        return nullptr;
    }
    auto prepared = std::make_unique<PreparedClip>();
    const std::size_t inBytes = clip->samples.size() * sizeof(int16_t);
    cvt.len = static_cast<int>(inBytes);
    if (clip->sampleRate == outputRate_ && clip->channels == 1 && outputChannels_ == 2) {
        // The usual case (every clip is mono at the output rate): each sample twice, straight
        // into a buffer of the final size. The converter wants room for several times the
        // input, which for a long clip would be kept as megabytes.
        const std::size_t frames = clip->samples.size();
        prepared->pcm.resize(frames * 2 * sizeof(int16_t));
        auto* out = reinterpret_cast<int16_t*>(prepared->pcm.data());
        for (std::size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = clip->samples[i];
        // Skips the converter below, as the samples are already in their final form: {5, 9} has
        // become {5, 5, 9, 9}.
        cvt.needed = 0;
    } else {
        // SDL converts in place, so the buffer needs room for the largest intermediate size, len
        // times len_mult. It is cut to the real length afterwards.
        prepared->pcm.resize(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(prepared->pcm.data(), clip->samples.data(), inBytes);
    }
    if (cvt.needed) {
        cvt.buf = prepared->pcm.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Logf("Audio: cannot convert clip \"%s\" (%s)", clip->name.c_str(), SDL_GetError());
            return nullptr;
        }
        prepared->pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
        prepared->pcm.shrink_to_fit();
    }
    // Whole frames only, so a loop never slips half a frame.
    const std::size_t frameBytes = static_cast<std::size_t>(bytesPerFrame_);
    // With 4-byte frames, 10 bytes are cut to 8, which is 2 frames.
    prepared->pcm.resize(prepared->pcm.size() / frameBytes * frameBytes);
    prepared->frames = prepared->pcm.size() / frameBytes;
    if (prepared->frames == 0) return nullptr;
    prepared->chunk =
        Mix_QuickLoad_RAW(prepared->pcm.data(), static_cast<Uint32>(prepared->pcm.size()));
    if (prepared->chunk == nullptr) {
        Logf("Audio: cannot load clip \"%s\" (%s)", clip->name.c_str(), Mix_GetError());
        return nullptr;
    }
    prepared->clip = clip;
    prepared->key = clip.get();
    prepared_.push_back(std::move(prepared));
    return prepared_.back().get();
}

// Drops conversions whose clip no longer exists. It runs when Prepare misses the cache, so a dead
// entry can linger until another clip is prepared.
void SdlMixerDevice::EvictDeadClips() {
    auto inUse = [this](const PreparedClip* p) {
        for (std::size_t ch = 0; ch < voiceClip_.size(); ++ch) {
            // voiceClip_ keeps its pointer after a sound ends, so the channel must also still be
            // playing for the entry to count as in use.
            if (voiceClip_[ch] == p && Mix_Playing(static_cast<int>(ch))) return true;
        }
        return false;
    };
    // A dead clip's copy that is still sounding stays until a later pass finds it idle.
    std::erase_if(prepared_, [&](const std::unique_ptr<PreparedClip>& p) {
        if (!p->clip.expired() || inUse(p.get())) return false;
        // Clears the pointers left by finished sounds, which would otherwise dangle once the entry
        // is erased.
        std::replace(voiceClip_.begin(), voiceClip_.end(),
                     static_cast<const PreparedClip*>(p.get()),
                     static_cast<const PreparedClip*>(nullptr));
        return true;
    });
}

void SdlMixerDevice::ApplyVoiceVolume(int channel) {
    // The product is clamped only in ToMixVolume, so a scale above 1 can make up for a low volume:
    // 0.5 * 1.5 gives 0.75, or 96 of 128.
    const float gain = muted_ ? 0.0f : volume_ * voiceScale_[static_cast<std::size_t>(channel)];
    Mix_Volume(channel, ToMixVolume(gain));
}

void SdlMixerDevice::ApplySourceGain() {
    sourceGain_.store(muted_ ? 0 : ToMixVolume(volume_), std::memory_order_relaxed);
}

// Returns the source to its stopped state. The hook has to go first: source_ is not atomic, and
// the samples it points to may be freed when sourceClip_ is released.
void SdlMixerDevice::HaltSource() {
    // Unhooking takes the mixer's lock, so no mix is reading the stream once it returns.
    Mix_HookMusic(nullptr, nullptr);
    sourceClip_.reset();
    source_ = {};
    sourceFrame_.store(0, std::memory_order_relaxed);
    sourceEnded_.store(false, std::memory_order_relaxed);
    sourcePaused_.store(false, std::memory_order_relaxed);
}

void SdlMixerDevice::PlaySource(const AudioClipRef& clip, bool loop) {
    if (!open_) return;
    // Runs before the clip is checked, so a null or unplayable clip still stops the old source.
    HaltSource();
    if (!clip || !IsPlayable(*clip)) return;
    SourceStream stream;
    // Reads the clip's own samples without a copy when the rate matches and the clip is mono or
    // has the output's channel count; MixSource spreads mono over the outputs itself. Other clips
    // go through the cache.
    if (clip->sampleRate == outputRate_ &&
        (clip->channels == 1 || clip->channels == outputChannels_)) {
        stream.samples = clip->samples.data();
        stream.frames = clip->FrameCount();
        stream.channels = clip->channels;
    } else {
        PreparedClip* prepared = Prepare(clip);
        if (prepared == nullptr) return;
        stream.samples = reinterpret_cast<const int16_t*>(prepared->pcm.data());
        stream.frames = prepared->frames;
        stream.channels = outputChannels_;
    }
    stream.loop = loop;
    source_ = stream;
    // Keeps the samples alive while the mixer's thread reads them through a raw pointer. For a
    // converted clip it also keeps the cache entry from expiring and being evicted.
    sourceClip_ = clip;
    ApplySourceGain();
    // Hooked last, so the first callback finds the stream and gain complete.
    Mix_HookMusic(&SdlMixerDevice::MixSource, this);
}

void SdlMixerDevice::PauseSource() {
    // The hook stays installed and MixSource returns early, which leaves sourceFrame_ where it
    // was.
    if (IsSourcePlaying()) sourcePaused_.store(true, std::memory_order_relaxed);
}

void SdlMixerDevice::ResumeSource() {
    if (IsSourcePaused()) sourcePaused_.store(false, std::memory_order_relaxed);
}

void SdlMixerDevice::StopSource() {
    if (open_) HaltSource();
}

void SdlMixerDevice::SetSourceVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : Clamp01(volume);
    if (!open_) return;
    ApplySourceGain();
    // Sounding one-shots follow the change at once, each with its own stored scale. Channel 0 is
    // skipped because nothing plays on it.
    for (int ch = 1; ch < static_cast<int>(voiceClip_.size()); ++ch) ApplyVoiceVolume(ch);
}

void SdlMixerDevice::SetSourceMuted(bool muted) {
    muted_ = muted;
    if (!open_) return;
    ApplySourceGain();
    for (int ch = 1; ch < static_cast<int>(voiceClip_.size()); ++ch) ApplyVoiceVolume(ch);
}

void SdlMixerDevice::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!open_ || !clip) return;
    PreparedClip* prepared = Prepare(clip);
    if (prepared == nullptr) return;
    // Only this thread starts channels, so a channel found idle here stays idle until we use it,
    // which lets its volume be set before it starts sounding.
    const int voices = static_cast<int>(voiceClip_.size()) - 1;
    for (int i = 0; i < voices; ++i) {
        // Searches round robin from nextVoice_. With 3 voices and nextVoice_ at 3, it tries
        // channels 3, 1 and 2; a start on 3 then wraps nextVoice_ to 1.
        const int ch = 1 + (nextVoice_ - 1 + i) % voices;
        if (Mix_Playing(ch)) continue;
        voiceClip_[static_cast<std::size_t>(ch)] = prepared;
        voiceScale_[static_cast<std::size_t>(ch)] =
            std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
        ApplyVoiceVolume(ch);
        if (Mix_PlayChannel(ch, prepared->chunk, 0) < 0) {
            Logf("Audio: cannot play \"%s\" (%s)", clip->name.c_str(), Mix_GetError());
            // Nothing sounds on this channel, so its link to the conversion is dropped.
            voiceClip_[static_cast<std::size_t>(ch)] = nullptr;
        }
        nextVoice_ = 1 + ch % voices;
        return;
    }
    // Every voice busy: the sound is dropped, as the contract allows.
}

// The end of a clip is noticed on the mixer's thread, which only sets sourceEnded_. sourceClip_
// therefore stays set after a clip has run out, and the flag has to be checked as well.
bool SdlMixerDevice::IsSourcePlaying() const {
    return open_ && sourceClip_ && !sourceEnded_.load(std::memory_order_relaxed) &&
           !sourcePaused_.load(std::memory_order_relaxed);
}

bool SdlMixerDevice::IsSourcePaused() const {
    return open_ && sourceClip_ && !sourceEnded_.load(std::memory_order_relaxed) &&
           sourcePaused_.load(std::memory_order_relaxed);
}

float SdlMixerDevice::SourcePosition() const {
    if (!open_ || !sourceClip_ || sourceEnded_.load(std::memory_order_relaxed) || outputRate_ <= 0)
        return 0.0f;
    const std::uint64_t frame = sourceFrame_.load(std::memory_order_relaxed);
    // Divides by the output rate because the stream is always at that rate, converted if need be.
    // The division is done in double, as a float cannot hold every frame number above 2^24, about
    // 380 s at 44100 Hz.
    return static_cast<float>(static_cast<double>(frame) / outputRate_);
}

int SdlMixerDevice::ActiveOneShots() const {
    if (!open_) return 0;
    int count = 0;
    // Mix_Playing returns 1 or 0 for a single channel, so the sum is the number of busy voices.
    for (int ch = 1; ch < static_cast<int>(voiceClip_.size()); ++ch) count += Mix_Playing(ch);
    return count;
}

float SdlMixerDevice::OutputPeak() const {
    // A peak of 16384 reads as 0.5 and the lowest sample, -32768, as 1. Reading does not reset the
    // peak.
    return static_cast<float>(outputPeak_.load(std::memory_order_relaxed)) / 32768.0f;
}

// Adds the source to the mixer's buffer; runs on the mixer's thread. It works on a local copy of
// the frame counter and stores it once at the end, so SourcePosition moves on by whole callbacks.
void SdlMixerDevice::MixSource(void* self, std::uint8_t* stream, int length) {
    auto* device = static_cast<SdlMixerDevice*>(self);
    const SourceStream& source = device->source_;
    if (source.samples == nullptr || source.frames == 0 ||
        device->sourcePaused_.load(std::memory_order_relaxed) ||
        device->sourceEnded_.load(std::memory_order_relaxed))
        return;
    const int gain = device->sourceGain_.load(std::memory_order_relaxed);
    const int outChannels = device->outputChannels_;
    const int outFrames = length / device->bytesPerFrame_;
    auto* out = reinterpret_cast<int16_t*>(stream);
    std::uint64_t frame = device->sourceFrame_.load(std::memory_order_relaxed);
    for (int i = 0; i < outFrames; ++i) {
        // Tested before each frame, so a loop can wrap in mid-buffer without a gap, even several
        // times for a very short clip.
        if (frame >= source.frames) {
            if (!source.loop) break;
            frame = 0;
        }
        // Muted still advances: the source keeps its place and is heard again on unmute.
        if (gain > 0) {
            const int16_t* in =
                source.samples + frame * static_cast<std::uint64_t>(source.channels);
            for (int c = 0; c < outChannels; ++c) {
                const int value = source.channels == 1 ? in[0] : in[c];
                int16_t& mixed = out[i * outChannels + c];
                // Computed in int and clamped so that loud sums do not wrap around: 10000 at gain
                // 64 adds 5000, and on top of 30000 that gives 32767.
                mixed = static_cast<int16_t>(std::clamp(
                    static_cast<int>(mixed) + value * gain / MIX_MAX_VOLUME, -32768, 32767));
            }
        }
        ++frame;
    }
    // Flags the end in the same callback that mixed the last frame, even when the clip ends
    // exactly with the buffer.
    if (frame >= source.frames && !source.loop) {
        device->sourceEnded_.store(true, std::memory_order_relaxed);
        frame = 0;
    }
    device->sourceFrame_.store(frame, std::memory_order_relaxed);
}

// Runs after the source and channels are mixed, so it measures the finished output. It counts
// frames and keeps the highest absolute sample; it does not alter the stream.
void SdlMixerDevice::MeterOutput(void* self, std::uint8_t* stream, int length) {
    auto* device = static_cast<SdlMixerDevice*>(self);
    device->framesMixed_.fetch_add(static_cast<std::uint64_t>(length / device->bytesPerFrame_),
                                   std::memory_order_relaxed);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    int peak = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    int seen = device->outputPeak_.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, and the loop tries again only while this peak is still the
    // higher one, so a larger stored value is never lowered.
    while (peak > seen &&
           !device->outputPeak_.compare_exchange_weak(seen, peak, std::memory_order_relaxed)) {
    }
}

}  // namespace lr
