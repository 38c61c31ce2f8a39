#pragma once
// The coin reward panel: counts a reward into the balance one coin at a time, then shows a
// spinning sunburst and hides itself.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class UiText;

/// The panel that pays out coin rewards (the daily reward and free coins after a rewarded
/// video) on the gameplay scene's screens. Every coin is credited to the coin service the
/// moment it is counted, so a payout cut short (the panel hidden, the scene left) keeps exactly
/// the coins counted so far. The payout runs on this panel: hiding the panel's object ends it.
///
/// Scene data: the panel object carries this behaviour; `sunbrust` is a UI element under it
/// (rotated about the axis facing the viewer) and `coinTxt` the label of the running count.
/// Unwired references are skipped. Two payouts at once both credit their coins and both write
/// the count.
class RewardedCoinsController final : public BehaviourOf<RewardedCoinsController> {
  public:
    /// Seconds between two counted coins.
    static constexpr float kCoinInterval = 0.03f;
    /// Seconds the sunburst spins after the count.
    static constexpr float kSunburstTime = 3.0f;
    /// Sunburst spin, degrees per second.
    static constexpr float kSunburstSpeed = 100.0f;

    Handle<SceneObject> sunbrust;
    Handle<UiText> coinTxt;

    RewardedCoinsController() = default;
    RewardedCoinsController(const RewardedCoinsController& other) = default;

    /// Entry point for code that pays a reward on this panel directly: shows the panel's object
    /// if it is hidden (a routine cannot run on a hidden panel) and starts Rewarding(coinAmount)
    /// on it. The screens controller's UIManager::StartReward(delay, coins) is the usual way in.
    void StartReward(int coinAmount);

    /// The payout routine; start it on this panel (StartRoutine of this behaviour) while the
    /// panel is shown: for each of `amount` coins the coin sound, one coin credited, the count
    /// written, a 0.03 s wait; then the reward sound and the sunburst spinning for 3 s; then the
    /// panel hides itself. `amount` of 0 or less credits nothing and leaves the count as it was.
    Routine Rewarding(int amount);
};

}  // namespace lr
