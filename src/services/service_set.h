#pragma once
// The services of the holder object, added and wired in one place for every scene and test.

#include <functional>

namespace lr {

class Scene;
class SceneObject;
class ServicesManager;
class ScoreManager;
class CoinManager;
class SoundManager;
class ShareManager;
class CharacterManager;
class DailyRewardManager;
class LeaderboardManager;

/// The services of one holder, as wired. Pointers are borrowed from the holder's scene objects;
/// they are valid while the holder lives (it survives scene loads once it is in charge).
struct ServiceSet {
    SceneObject* object = nullptr;
    ServicesManager* registry = nullptr;
    ScoreManager* score = nullptr;
    CoinManager* coins = nullptr;
    SoundManager* sound = nullptr;
    ShareManager* share = nullptr;
    CharacterManager* characters = nullptr;
    DailyRewardManager* dailyReward = nullptr;
    LeaderboardManager* leaderboard = nullptr;
};

/// Creates the service holder object "Services" at the top level of `scene`. It is inactive while
/// every service and the registry are added to it and the registry's slots are wired, and while
/// `configure` (may be empty) sets the services up (clips, audio device, catalogue, start
/// balance); then it is activated. When a registry is already in charge, the new holder destroys
/// itself on activation: the result then carries only `object`, which reads as destroyed.
ServiceSet BuildServiceHolder(Scene& scene,
                              const std::function<void(const ServiceSet&)>& configure = {});

}  // namespace lr
