/*
 * Gathers facts about a run while it is played and turns them into the JSON report. Two inputs
 * feed it: the game-state event, which appends to a bounded list of changes, and AfterFrame, which
 * is to be called after each engine frame and samples pool sizes, segments laid and leaderboard
 * rows. These are kept here because the objects they come from can be replaced by a scene load.
 * ToJson combines this history with values read from the live game at the moment of the call, so
 * it can be called in the middle of a run as well as at its end.
 */
#include "app/run_recorder.h"

#include <nlohmann/json.hpp>

#include "ads/house/house_ad_network.h"
#include "app/frame_stats.h"
#include "core/game_manager.h"
#include "leaderboard/leaderboard_manager.h"
#include "leaderboard/leaderboard_view_controller.h"
#include "platform/core/engine.h"
#include "player/data_controller.h"
#include "player/player_controller.h"
#include "screens/menu_controller.h"
#include "screens/ui_manager.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/score_manager.h"
#include "services/services_manager.h"

namespace lr {

RunRecorder::RunRecorder(Engine& engine) : engine_(engine) {
    // The event is reached through the class, not through one GameManager, so the subscription
    // does not depend on which controller is current. It holds this object's address, which is why
    // the destructor has to take it back.
    GameManager::GameStateChanged.Subscribe(this, &RunRecorder::RecordState);
}

RunRecorder::~RunRecorder() {
    GameManager::GameStateChanged.Unsubscribe(this, &RunRecorder::RecordState);
}

void RunRecorder::RecordState(GameState state) {
    changes_.Add({engine_.Time().time, state});
}

// The leaderboard is sampled before the controller check, so its rows are still picked up in a
// frame that has no GameManager. Without one, the pool and segment figures keep their last values.
void RunRecorder::AfterFrame() {
    SampleLeaderboard();
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    if (gm != lastController_) {
        // A scene load made a new controller with new pools.
        lastController_ = gm;
        // Growth times count from the first frame in which the new controller is seen. Clearing
        // the total lets the new scene's pools register as growth even when they are smaller than
        // those of the scene before.
        sceneStart_ = engine_.Time().time;
        lastTotal_ = 0;
    }
    // Pool sizes only grow within a scene; a new scene starts new pools, so keep the largest.
    auto note = [this](const char* name, size_t size) {
        for (auto& [n, s] : pools_)
            if (n == name) {
                s = std::max(s, size);
                return;
            }
        pools_.emplace_back(name, size);
    };
    note("listPathControl", gm->listPathControl.size());
    note("listCarControl", gm->listCarControl.size());
    note("listLeftLamp", gm->listLeftLamp.size());
    note("listRightLamp", gm->listRightLamp.size());
    note("listMoneyPack", gm->listMoneyPack.size());
    note("listHealthPack", gm->listHealthPack.size());
    note("listCarBurningParticle", gm->listCarBurningParticle.size());
    note("listMoneyExplodeParticle", gm->listMoneyExplodeParticle.size());
    size_t left = 0, right = 0;
    // Each environment has its own ground lists, so they are summed over all environments and
    // reported as one left and one right figure.
    for (const auto& env : gm->listEnvironment) {
        left += env.listLeftGround.size();
        right += env.listRightGround.size();
    }
    note("listLeftGround", left);
    note("listRightGround", right);
    size_t total = left + right + gm->listPathControl.size() + gm->listCarControl.size() +
                   gm->listLeftLamp.size() + gm->listRightLamp.size() + gm->listMoneyPack.size() +
                   gm->listHealthPack.size() + gm->listCarBurningParticle.size() +
                   gm->listMoneyExplodeParticle.size();
    if (total > lastTotal_) {
        lastTotal_ = total;
        // Keeps the largest offset over all scenes, not the most recent one: if pools last grew 30
        // s into one scene and 12 s into the next, the result stays 30. Growth at time 52 in a
        // scene first seen at 40 counts as 12.
        lastGrowth_ = std::max(lastGrowth_, engine_.Time().time - sceneStart_);
    }
    // A count lower than last frame's means the controller started again, so the old count is
    // banked before it is overwritten. Going from 40 to 3 banks 40 and keeps 3, and the report
    // gives 43.
    if (gm->SegmentsLaid() < segmentsLaid_) totalSegmentsLaid_ += segmentsLaid_;
    segmentsLaid_ = gm->SegmentsLaid();
}

void RunRecorder::SampleLeaderboard() {
    // The panel dies with its scene, so its rows are copied whenever they change.
    UIManager* ui = UIManager::Instance.Get();
    // Any missing link in the chain from UI to menu to view ends in a null view, and the early
    // return then leaves the last copied rows in place for the report.
    MenuController* menu = ui ? ui->menu.Get() : nullptr;
    LeaderboardViewController* view = menu ? menu->leaderboardViewController.Get() : nullptr;
    if (!view || view->ShownRowsVersion() == leaderboardRowsVersion_) return;
    leaderboardRowsVersion_ = view->ShownRowsVersion();
    leaderboardRows_.clear();
    for (const auto& row : view->ShownRows()) {
        leaderboardRows_.push_back({row.rank, row.name, row.score});
    }
}

std::string RunRecorder::ToJson(long long frames, const FrameStats& stats,
                                const FrameStats& loopStats, double firstFrameMs,
                                long long reusedFrames, const FrameStats* drawnStats) const {
    using nlohmann::json;
    json j;
    j["frames"] = frames;
    j["gameSeconds"] = engine_.Time().time;
    j["scene"] = engine_.GetScene().Name();
    GameManager* gm = GameManager::Instance.Get();
    j["state"] = gm ? GameStateName(gm->GameState()) : "none";
    ServicesManager* services = ServicesManager::Instance.Get();
    ScoreManager* score = services ? services->ScoreManager() : nullptr;
    CoinManager* coins = services ? services->CoinManager() : nullptr;
    j["score"] = score ? score->Score() : 0;
    j["bestScore"] = score ? score->BestScore() : 0;
    j["coins"] = coins ? coins->Coins() : 0;
    PlayerController* player = PlayerController::Instance.Get();
    j["health"] = player ? player->CurrentHealth() : 0.0f;
    j["maxHealth"] = DataController::Get_Health_Value();
    j["healthLevel"] = DataController::Get_Health_Level();
    j["healingLevel"] = DataController::Get_Healing_Level();
    CharacterManager* catalogue = services ? services->CharacterManager() : nullptr;
    j["selectedCar"] = catalogue ? catalogue->SelectedIndex() : 0;
    j["segmentsLaid"] = totalSegmentsLaid_ + segmentsLaid_;
    json pools = json::object();
    for (const auto& [name, size] : pools_) pools[name] = size;
    j["pools"] = pools;
    // Seconds into its scene at which a pool last grew, over every run of the process.
    j["lastPoolGrowthSeconds"] = lastGrowth_;
    json changes = json::array();
    changes_.ForEach([&changes](const Change& c) {
        changes.push_back({{"t", c.t}, {"state", GameStateName(c.state)}});
    });
    j["stateChanges"] = changes;
    // Written only when changes were dropped. The gap then lies between the earliest entries and
    // the latest ones in the array above, which otherwise looks continuous.
    if (changes_.Dropped() > 0) j["stateChangesDropped"] = changes_.Dropped();
    // The two quantiles come from the histogram and are within 1% of the true sample, while the
    // maximum is exact.
    auto figures = [](const FrameStats& s) {
        return json{{"p50", s.Quantile(0.5)}, {"p99", s.Quantile(0.99)}, {"max", s.Max()}};
    };
    // The whole frame, swap included; and the frame loop's own part of it.
    j["frameMs"] = figures(stats);
    j["frameLoopMs"] = figures(loopStats);
    // Frames that left the picture on screen as it was (nothing drawn, nothing swapped), and
    // the whole frames that did draw.
    j["framesReused"] = reusedFrames;
    if (drawnStats) j["drawnFrameMs"] = figures(*drawnStats);
    j["savedUsername"] = LeaderboardManager::SavedUsername();
    json rows = json::array();
    for (const BoardRow& row : leaderboardRows_) {
        rows.push_back({{"rank", row.rank}, {"name", row.name}, {"score", row.score}});
    }
    j["leaderboardRows"] = rows;
    j["peakRssMb"] = PeakRssMegabytes();
    // GameApp holds -1 here until its first frame is done, so a report taken earlier leaves the
    // key out instead of giving a false time.
    if (firstFrameMs >= 0) j["firstFrameMs"] = firstFrameMs;
    HouseAdCounts ads;
    if (HouseAdNetwork* network = HouseAdNetwork::Instance.Get()) ads = network->Counts();
    j["ads"] = {{"bannersShown", ads.bannersShown},
                {"interstitialsShown", ads.interstitialsShown},
                {"rewardedStarted", ads.rewardedStarted},
                {"rewardedFinished", ads.rewardedFinished},
                {"rewardedAbandoned", ads.rewardedAbandoned}};
    return j.dump(2) + "\n";
}

}  // namespace lr
