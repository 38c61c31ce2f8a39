#pragma once

#include <cstdint>

namespace lr {

/// Clocks of the frame loop, read by behaviours through Behaviour::Time().
struct FrameTime {
    /// Game seconds since the engine started, this frame's step included.
    double time = 0;
    /// Game seconds of this frame.
    float deltaTime = 0;
    /// Real seconds since the engine started, this frame's step included.
    double realTime = 0;
    /// Real seconds of this frame.
    float realDeltaTime = 0;
    /// Frames started so far; the first frame is 1.
    int64_t frameCount = 0;
    /// Seconds of one physics step.
    float fixedDeltaTime = 1.0f / 60.0f;
    /// Physics steps taken so far.
    int64_t physicsSteps = 0;
};

}  // namespace lr
