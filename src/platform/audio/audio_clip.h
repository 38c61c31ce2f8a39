#pragma once
// A decoded sound asset: 16-bit PCM frames, mono or interleaved stereo.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lr {

/// A sound held in memory as signed 16-bit PCM. Clips are immutable assets once built and are
/// shared read-only between whoever plays them (see AudioClipRef).
struct AudioClip {
    /// The rate every clip of the game is built at, in frames per second.
    static constexpr int kSampleRate = 44100;

    /// Name used in logs and by the recording device; need not be unique.
    std::string name;
    /// Frames per second of `samples`.
    int sampleRate = kSampleRate;
    /// 1 = mono, 2 = stereo with the samples interleaved left, right.
    int channels = 1;
    /// The PCM data, `channels` values per frame.
    std::vector<int16_t> samples;

    /// Number of frames (one value per channel each); 0 for an empty or malformed clip.
    std::size_t FrameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    /// Duration in seconds; 0 for an empty clip or a clip without a valid rate.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

/// Shared, read-only handle to a clip. Clips are assets: the scene data, the sound service and
/// a playing device voice may all hold the same one; the clip lives while any of them does.
/// A null ref means "no clip".
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace lr
