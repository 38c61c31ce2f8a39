#pragma once
// The ad networks the scheduler can choose from, and one interstitial rule.

#include <vector>

#include "core/game_state.h"

namespace lr {

/// Which network shows the banner. The values are part of the scene data format.
enum class BannerAdType { NONE = 0, PLACEMENT = 1, ADMOB = 2 };
/// A network that can show an interstitial.
enum class InterstitialAdType { PLACEMENT = 0, ADMOB = 1 };
/// A network that can show a rewarded video.
enum class RewardedAdType { PLACEMENT = 0, ADMOB = 1 };

/// One interstitial rule: every `GameStateCountForShowingAd`-th entry into
/// `GameStateForShowingAd` shows an interstitial `ShowingAdDelay` seconds later from the first
/// network of `ListInterstitialAdType` that has one ready.
struct ShowAdConfig {
    GameState GameStateForShowingAd = GameState::GameOver;
    int GameStateCountForShowingAd = 3;
    float ShowingAdDelay = 0.2f;
    std::vector<InterstitialAdType> ListInterstitialAdType;
};

}  // namespace lr
