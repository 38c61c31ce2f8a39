#pragma once
// Plays a parsed input script into the engine's Input, frame by frame.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace lr {

/// What the script needs from the running game.
struct ScriptHooks {
    /// Screen centre of the active button or input field with this name, or none.
    std::function<std::optional<Vec2>(const std::string& name)> buttonCentre;
    /// Captures this frame into `file`.
    std::function<void(const std::string& file)> screenshot;
    /// Ends the run after this frame.
    std::function<void()> quit;
};

/// Feeds the actions whose time has come before each frame. Times are game seconds from the
/// start; an action fires before the first frame whose time reaches it.
class ScriptPlayer {
  public:
    ScriptPlayer(std::vector<ScriptAction> actions, ScriptHooks hooks)
        : actions_(std::move(actions)), hooks_(std::move(hooks)) {}

    /// Feeds input for the frame that will end at game time `frameTime`.
    void BeforeFrame(double frameTime, Input& input, Vec2 screenSize);
    /// True when every action has run and no press or hold is pending.
    bool Finished() const {
        return next_ >= actions_.size() && !pendingRelease_ && holdUntil_ < 0 && dragUntil_ < 0;
    }

  private:
    std::vector<ScriptAction> actions_;
    ScriptHooks hooks_;
    size_t next_ = 0;
    bool pendingRelease_ = false;  // a tap's release goes out one frame after its press
    Vec2 releaseAt_;
    std::vector<Key> keysToRelease_;
    double holdUntil_ = -1;
    Vec2 holdAt_;
    // A drag in progress: the pointer moves from dragFrom_ to dragTo_ over [dragStart_,
    // dragUntil_].
    double dragStart_ = 0, dragUntil_ = -1;
    Vec2 dragFrom_, dragTo_;
};

}  // namespace lr
