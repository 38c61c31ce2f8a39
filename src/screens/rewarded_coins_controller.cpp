/*
 * Pays a reward as a routine spread over frames: coins are counted in one by one, then a sunburst
 * spins and the panel deactivates itself. Services and handles are looked up again at each step,
 * so none is held across a wait.
 */
#include "screens/rewarded_coins_controller.h"

#include <string>

#include "core/service_lookup.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace lr {

void RewardedCoinsController::StartReward(int coinAmount) {
    if (!Object().ActiveInHierarchy()) Object().SetActive(true);
    StartRoutine(Rewarding(coinAmount));
}

Routine RewardedCoinsController::Rewarding(int amount) {
    // A payout cut short during its spin leaves the sunburst active, so it is hidden before
    // counting.
    if (SceneObject* burst = sunbrust.Get()) burst->SetActive(false);

    for (int i = 1; i <= amount; ++i) {
        if (SoundManager* sound = SoundService()) sound->PlaySound(sound->coin, true, 1.0f);
        if (CoinManager* coins = CoinService()) coins->AddCoins(1);
        if (UiText* count = coinTxt.Get()) count->text = std::to_string(i);
        co_await WaitSeconds{kCoinInterval};
    }

    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->rewarded, true, 1.0f);
    if (SceneObject* burst = sunbrust.Get()) burst->SetActive(true);

    float t = 0;
    do {
        t += Time().deltaTime;
        if (SceneObject* burst = sunbrust.Get()) {
            Vec3 angles = burst->LocalEulerAngles();
            // Scaled by frame time, the turn is about 300 degrees over the 3 s, whatever the frame
            // rate.
            angles.z += Time().deltaTime * kSunburstSpeed;
            burst->SetLocalEulerAngles(angles);
        }
        co_await NextFrame{};
    } while (t < kSunburstTime);

    Object().SetActive(false);
}

}  // namespace lr
