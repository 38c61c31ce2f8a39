#pragma once
// Named animation states for UI panels: keyframed position, scale, rotation and alpha.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// Easing curves; each maps [0, 1] onto [0, 1] (OutBack overshoots on the way).
enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

/// `t` in [0, 1] eased by `ease`.
float ApplyEase(Ease ease, float t);

/// One keyframe: the values some channels reach at `time`. Channels left unset are not keyed
/// here. `ease` shapes the segment that ends at this keyframe.
struct UiKeyframe {
    float time = 0;                 ///< seconds from the state's start
    std::optional<Vec2> position;   ///< UiRect::anchoredPosition, canvas units
    std::optional<Vec2> scale;      ///< local scale (x, y)
    std::optional<float> rotation;  ///< degrees about the viewing axis, counter-clockwise
    std::optional<float> alpha;     ///< UiRect::alpha, the subtree's group alpha
    Ease ease = Ease::Linear;
};

/// A named state: keyframes in increasing time. Its duration is the last keyframe's time.
/// A channel whose first keyframe comes after time 0 starts from the value it had when the
/// state began playing, so a state can slide a panel "from wherever it is".
struct UiAnimationState {
    std::string name;
    std::vector<UiKeyframe> keys;
    bool loop = false;

    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }

    /// A state that moves the anchored position from its current value to `to`.
    static UiAnimationState MoveTo(std::string name, Vec2 to, float seconds,
                                   Ease ease = Ease::OutCubic);
    /// A state that moves from `from` to `to`.
    static UiAnimationState Move(std::string name, Vec2 from, Vec2 to, float seconds,
                                 Ease ease = Ease::OutCubic);
    /// A state that fades the group alpha from its current value to `to`.
    static UiAnimationState FadeTo(std::string name, float to, float seconds,
                                   Ease ease = Ease::Linear);
};

/// Plays named states on its object's UiRect (anchored position, group alpha) and transform
/// (local scale x/y, rotation about the viewing axis). Advances in the every-frame phase by
/// game time (or real time with `useRealTime`). When the object goes live, `defaultState` (if
/// set) plays from its start, so a panel that was hidden comes back in its resting pose.
class UiAnimator final : public BehaviourOf<UiAnimator> {
  public:
    UiAnimator() = default;
    UiAnimator(const UiAnimator& other);

    std::vector<UiAnimationState> states;
    /// Played each time the animator goes live; empty = keep the current pose.
    std::string defaultState;
    /// Advance by real time instead of game time.
    bool useRealTime = false;
    /// Called with the state's name when a non-looping state reaches its end.
    std::function<void(const std::string&)> onStateFinished;

    /// Adds (or replaces, by name) a state.
    void AddState(UiAnimationState state);
    /// Starts state `name` from its beginning and applies its first pose now. Unknown names log
    /// one line and return false, leaving the current state.
    bool Play(std::string_view name);
    /// True while a state is running (a looping state runs until another is played).
    bool IsPlaying() const { return playing_; }
    /// Name of the state played last ("" before any).
    const std::string& CurrentState() const { return current_; }
    /// Seconds into the current state.
    float StateTime() const { return time_; }
    /// Jumps the current state to `seconds` and applies that pose.
    void Seek(float seconds);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    struct Pose {
        Vec2 position, scale;
        float rotation = 0, alpha = 1;
    };
    const UiAnimationState* Find(std::string_view name) const;
    Pose CurrentPose() const;
    void Apply(float t);

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    Pose start_;  // the pose when the state began: where unkeyed starts come from
};

}  // namespace lr
