#pragma once
// The service registry: one published holder of the services that live for the whole run of
// the application.

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SoundManager;
class ScoreManager;
class CoinManager;
class ShareManager;
class DailyRewardManager;
class AdManager;
class CharacterManager;
class LeaderboardManager;

/// The registry on the service holder object. The first registry to become live is published as
/// `Instance` and its top-level object survives scene loads; a later one (a reloaded scene that
/// carries another holder) destroys its own object at once, with the duplicate services under it,
/// before any of them reaches its first frame. The registry never creates or replaces services.
///
/// Scene data: build the holder inactive, add the services and this registry to it (or to its
/// children), wire the slots below, then activate the holder.
class ServicesManager final : public BehaviourOf<ServicesManager> {
  public:
    /// The registry in charge; none before the first holder is live.
    static Handle<ServicesManager> Instance;

    // Wired by the scene data; an unwired slot reads none. The services must live on the
    // registry's object or beneath it, so they survive scene loads together with it.
    Handle<lr::SoundManager> soundManager;
    Handle<lr::ScoreManager> scoreManager;
    Handle<lr::CoinManager> coinManager;
    Handle<lr::ShareManager> shareManager;
    Handle<lr::DailyRewardManager> dailyRewardManager;
    Handle<lr::AdManager> adManager;
    Handle<lr::CharacterManager> characterManager;
    Handle<lr::LeaderboardManager> leaderboardManager;

    /// The wired services; nullptr when a slot is unwired or its service is gone.
    lr::SoundManager* SoundManager() const { return soundManager.Get(); }
    lr::ScoreManager* ScoreManager() const { return scoreManager.Get(); }
    lr::CoinManager* CoinManager() const { return coinManager.Get(); }
    lr::ShareManager* ShareManager() const { return shareManager.Get(); }
    lr::DailyRewardManager* DailyRewardManager() const { return dailyRewardManager.Get(); }
    lr::AdManager* AdManager() const { return adManager.Get(); }
    lr::CharacterManager* CharacterManager() const { return characterManager.Get(); }
    lr::LeaderboardManager* LeaderboardManager() const { return leaderboardManager.Get(); }

    /// True when this registry is the one published (a duplicate is destroyed on creation).
    bool IsInCharge() const { return Instance.Get() == this; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lr
