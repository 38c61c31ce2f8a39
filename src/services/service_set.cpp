/*
 * Assembles the service holder: it adds the services to a fresh scene object, gives the same
 * pointers to the registry's slots and to the returned set, and lets the caller configure them.
 * Activation comes last because it lets the registry's Awake run, which decides whether this
 * holder stays.
 */
#include "services/service_set.h"

#include "leaderboard/leaderboard_manager.h"
#include "platform/core/scene.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/daily_reward_manager.h"
#include "services/score_manager.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr {

ServiceSet BuildServiceHolder(Scene& scene,
                              const std::function<void(const ServiceSet&)>& configure) {
    ServiceSet set;
    SceneObject& holder = scene.CreateObject("Services");
    holder.SetActive(false);
    set.object = &holder;
    set.sound = &holder.AddComponent<SoundManager>();
    set.score = &holder.AddComponent<ScoreManager>();
    set.coins = &holder.AddComponent<CoinManager>();
    set.share = &holder.AddComponent<ShareManager>();
    set.characters = &holder.AddComponent<CharacterManager>();
    set.dailyReward = &holder.AddComponent<DailyRewardManager>();
    set.leaderboard = &holder.AddComponent<LeaderboardManager>();

    ServicesManager& registry = holder.AddComponent<ServicesManager>();
    registry.soundManager = set.sound;
    registry.scoreManager = set.score;
    registry.coinManager = set.coins;
    registry.shareManager = set.share;
    registry.characterManager = set.characters;
    registry.dailyRewardManager = set.dailyReward;
    registry.leaderboardManager = set.leaderboard;
    set.registry = &registry;

    if (configure) configure(set);
    holder.SetActive(true);
    // Awake may have destroyed the holder during activation, when another registry was already
    // published. The service pointers in the set would then dangle, so a fresh set with only the
    // object filled in is returned.
    if (holder.IsDestroyed()) return ServiceSet{&holder};
    return set;
}

}  // namespace lr
