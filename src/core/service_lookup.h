#pragma once
// Short ways to the services of the registry; each reads none when the registry or the
// service is absent, and callers then skip what needed it.

#include "services/coin_manager.h"
#include "services/daily_reward_manager.h"
#include "services/score_manager.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr {

inline ScoreManager* ScoreService() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->ScoreManager() : nullptr;
}
inline CoinManager* CoinService() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->CoinManager() : nullptr;
}
inline SoundManager* SoundService() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->SoundManager() : nullptr;
}
inline ShareManager* ShareService() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->ShareManager() : nullptr;
}

inline DailyRewardManager* DailyRewardService() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->DailyRewardManager() : nullptr;
}

}  // namespace lr
