#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "player/data_controller.h"
#include "player/player_controller.h"
#include "road/car_controller.h"
#include "road/path_controller.h"

namespace lr {

namespace {

constexpr float kLookAhead = 140.0f;   // units of road the bot considers
constexpr float kCarHalfWidth = 1.1f;  // traffic car half width plus a margin
constexpr float kPlayerHalfWidth = 1.1f;

bool Live(const Handle<SceneObject>& h) { return h && h->ActiveInHierarchy(); }

}  // namespace

bool Autopilot::Tap(Input& input, const char* button) {
    UiButton* b = FindActiveButton(engine_.GetScene(), button);
    if (!b || !b->interactable) return false;
    std::optional<Vec2> at = b->ScreenCenter();
    Hold(input, 0);
    input.FeedPointerDown(*at);
    tapPending_ = true;
    tapAt_ = *at;
    return true;
}

void Autopilot::Hold(Input& input, int side) {
    if (side == held_) return;
    Vec2 screen = engine_.ScreenSize();
    if (held_ != 0) input.FeedPointerUp(input.PointerPosition());
    if (side != 0) input.FeedPointerDown({screen.x * (side < 0 ? 0.25f : 0.75f), screen.y * 0.6f});
    held_ = side;
}

void Autopilot::BeforeFrame(Input& input) {
    if (tapPending_) {
        input.FeedPointerUp(tapAt_);
        tapPending_ = false;
        return;
    }
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    int state = static_cast<int>(gm->GameState());
    double now = engine_.Time().time;
    if (state != lastState_) {
        lastState_ = state;
        stateSince_ = now;
        acted_ = false;
    }
    if (gm->GameState() == GameState::Playing) {
        Drive(input);
        return;
    }
    Hold(input, 0);
    Menus(input, state);
}

void Autopilot::Menus(Input& input, int stateValue) {
    if (acted_) return;
    GameManager* gm = GameManager::Instance.Get();
    double waited = engine_.Time().time - stateSince_;
    auto state = static_cast<GameState>(stateValue);
    // Small pauses make the runs look like a person pressing buttons, and let screens appear.
    if (state == GameState::Prepare && waited >= 0.5) {
        if (!Tap(input, "PlayBtn")) gm->PlayingGame();
        acted_ = true;
    } else if (state == GameState::Revive && waited >= 0.5) {
        if (!Tap(input, "SkipBtn")) gm->GameOver();
        acted_ = true;
    } else if (state == GameState::GameOver && waited >= 1.5) {
        if (!Tap(input, "RestartBtn")) gm->LoadScene(engine_.GetScene().Name(), 0);
        acted_ = true;
    }
}

void Autopilot::Gather(Vec3 carPos) {
    GameManager* gm = GameManager::Instance.Get();
    obstacles_.clear();
    lanes_.clear();
    for (const auto& path : gm->listPathControl) {
        if (!path || !path->Object().ActiveInHierarchy()) continue;
        for (const auto& anchor : path->paths) {
            if (!anchor) continue;
            float x = anchor->Position().x;
            bool known = std::any_of(lanes_.begin(), lanes_.end(), [x](float l) { return std::fabs(l - x) < 0.5f; });
            if (!known) lanes_.push_back(x);
        }
    }
    std::sort(lanes_.begin(), lanes_.end());
    auto consider = [&](Vec3 p, Kind kind) {
        float dz = p.z - carPos.z;
        if (dz < -4.0f || dz > kLookAhead) return;
        obstacles_.push_back({p, kind});
    };
    for (const auto& car : gm->listCarControl)
        if (car && car->Object().ActiveInHierarchy()) consider(car->Object().Position(), Kind::Car);
    for (const auto& pack : gm->listMoneyPack)
        if (Live(pack)) consider(pack->Position(), Kind::Money);
    for (const auto& pack : gm->listHealthPack)
        if (Live(pack)) consider(pack->Position(), Kind::Health);
}

float Autopilot::LaneCost(float lane, Vec3 carPos, float speed, float health) const {
    float cost = std::fabs(lane - carPos.x) * 0.4f;  // prefer staying put
    for (const Obstacle& o : obstacles_) {
        float dz = o.position.z - carPos.z;
        float dx = std::fabs(o.position.x - lane);
        if (o.kind == Kind::Car) {
            if (dx > kCarHalfWidth + kPlayerHalfWidth) {
                // A car in a lane we must cross on the way is dangerous only when close.
                bool between = (o.position.x - carPos.x) * (lane - o.position.x) > 0 &&
                               std::fabs(o.position.x - carPos.x) > 0.5f;
                if (between && dz > -3.0f && dz < speed * 0.6f) cost += 40.0f;
                continue;
            }
            float closing = std::max(speed - 15.0f, 10.0f);
            float seconds = std::max(dz, 0.0f) / closing;
            cost += 200.0f / (seconds + 0.25f);
        } else if (dx < 1.5f && dz > 2.0f) {
            float want = o.kind == Kind::Money ? 4.0f : (health < 0.7f ? 12.0f : 2.0f);
            cost -= want / (1.0f + dz / 40.0f);
        }
    }
    return cost;
}

void Autopilot::Drive(Input& input) {
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    Vec3 pos = player->Object().Position();
    float speed = std::max(player->MovingSpeed(), 20.0f);
    Gather(pos);
    if (!lanes_.empty()) {
        float health = player->CurrentHealth() / std::max(1.0f, DataController::Get_Health_Value());
        float best = targetX_, bestCost = 1e30f;
        for (float lane : lanes_) {
            float c = LaneCost(lane, pos, speed, health);
            // Hysteresis: switch lanes only for a clear gain.
            if (std::fabs(lane - targetX_) < 0.5f) c -= 3.0f;
            if (c < bestCost) {
                bestCost = c;
                best = lane;
            }
        }
        targetX_ = best;
    }
    // Aim the car at a point ahead on the target lane; hold the side that turns towards it.
    float yaw = WrapDegrees180(player->Object().EulerAngles().y);
    float ahead = std::max(speed * 0.45f, 8.0f);
    float desired = std::atan2(targetX_ - pos.x, ahead) * kRadToDeg;
    desired = Clamp(desired, -24.0f, 24.0f);
    int side = 0;
    if (yaw < desired - 1.5f) side = +1;
    if (yaw > desired + 1.5f) side = -1;
    Hold(input, side);
}

}  // namespace lr
