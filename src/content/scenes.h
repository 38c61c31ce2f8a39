#pragma once
// Scene registration: the names the game loads and the builders behind them.
// (Signature agreed with the app driver in src/app/game_app.cpp: keep it.)

#include <string>

namespace lr {

class Engine;
class AudioDevice;

/// What the app hands to the scene builders.
struct GameContent {
    /// The audio output the sound service plays through (borrowed; outlives the engine's scene).
    AudioDevice* audio = nullptr;
    /// Base address of the leaderboard service from the command line ("" = the built-in one).
    std::string leaderboardUrl;
    /// Desktop ad networks: no banner or interstitials (and so no rewarded video) with noAds;
    /// share of loads that fill, in [0, 1]; seconds a load takes.
    bool noAds = false;
    float adFill = 1.0f;
    float adLatency = 1.0f;
};

/// Registers every scene of the game ("Gameplay", "Character" and "Upgrade") on `engine`.
void RegisterScenes(Engine& engine, const GameContent& content);

}  // namespace lr
