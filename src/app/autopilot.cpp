#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/road_car.h"
#include "core/road_segment.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "player/data_controller.h"
#include "player/player_controller.h"

namespace lr {

namespace {

constexpr float kLookAhead = 140.0f;    // units of road the bot considers
constexpr float kCarHalfWidth = 1.35f;  // traffic car half width plus a margin
constexpr float kPlayerHalfWidth = 1.3f;
constexpr float kCarLength = 5.5f;  // centre distance along the road at which two cars touch

bool Live(const Handle<SceneObject>& h) {
    return h && h->ActiveInHierarchy();
}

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
    // An ad over the game is closed as soon as it lets itself be closed; whatever the bot
    // pressed under it meanwhile is pressed again.
    if (Tap(input, "AdCloseBtn")) {
        acted_ = false;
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
    if (state == GameState::Prepare && waited >= pauses_.home) {
        if (!Tap(input, "PlayBtn")) gm->PlayingGame();
        acted_ = true;
    } else if (state == GameState::Revive && waited >= pauses_.revive) {
        if (!Tap(input, "SkipBtn")) gm->GameOver();
        acted_ = true;
    } else if (state == GameState::GameOver && waited >= pauses_.gameOver) {
        if (!Tap(input, "RestartBtn")) gm->LoadScene(engine_.GetScene().Name(), 0);
        acted_ = true;
    }
}

void Autopilot::Gather(Vec3 carPos) {
    GameManager* gm = GameManager::Instance.Get();
    obstacles_.clear();
    lanes_.clear();
    // The pools' members are read through the game controller's own road bases: a cast to the
    // road's types for every member of every frame cost more than the rest of this gathering.
    for (const auto& member : gm->listPathControl) {
        const RoadSegment* path = member.Get();
        if (!path || !path->Object().ActiveInHierarchy()) continue;
        for (const auto& anchor : path->Lanes()) {
            if (!anchor) continue;
            float x = anchor->Position().x;
            bool known = std::any_of(lanes_.begin(), lanes_.end(),
                                     [x](float l) { return std::fabs(l - x) < 0.5f; });
            if (!known) lanes_.push_back(x);
        }
    }
    std::sort(lanes_.begin(), lanes_.end());
    auto consider = [&](Vec3 p, Kind kind) {
        float dz = p.z - carPos.z;
        if (dz < -6.0f || dz > kLookAhead) return;
        obstacles_.push_back({p, kind, false});
    };
    for (const auto& member : gm->listCarControl) {
        const RoadCar* car = member.Get();
        if (!car || !car->Object().ActiveInHierarchy() || car->IsImpact()) continue;
        Vec3 p = car->Object().Position();
        consider(p, Kind::Car);
        if (!obstacles_.empty() && obstacles_.back().position == p)
            obstacles_.back().driving = Distance(p, carPos) <= 50.0f;
    }
    for (const auto& pack : gm->listMoneyPack)
        if (Live(pack)) consider(pack->Position(), Kind::Money);
    for (const auto& pack : gm->listHealthPack)
        if (Live(pack)) consider(pack->Position(), Kind::Health);
}

float Autopilot::LaneCost(float lane, Vec3 carPos, float speed, float health) const {
    // Rolls the bot's own steering forward towards `lane` and looks for the first time the car
    // would touch traffic; pickups passed on the way make the lane cheaper.
    PlayerController* player = PlayerController::Instance.Get();
    float yaw = WrapDegrees180(player->Object().EulerAngles().y);
    float x = carPos.x, z = carPos.z;
    constexpr float kStep = 1.0f / 30.0f;
    constexpr int kSteps = 75;  // 2.5 s
    float cost = std::fabs(lane - carPos.x) * 0.3f;
    float reward = 0;
    for (int i = 1; i <= kSteps; ++i) {
        float t = i * kStep;
        yaw = SteerTowards(yaw, lane - x, speed, kStep);
        x += std::sin(yaw * kDegToRad) * speed * kStep;
        z += std::cos(yaw * kDegToRad) * speed * kStep;
        for (const Obstacle& o : obstacles_) {
            if (o.kind == Kind::Car) {
                float start =
                    o.driving ? 0.0f : std::max(0.0f, (o.position.z - 50.0f - carPos.z) / speed);
                float cz = o.position.z + 15.0f * std::max(0.0f, t - start);
                if (std::fabs(o.position.x - x) < kCarHalfWidth + kPlayerHalfWidth &&
                    std::fabs(cz - z) < kCarLength)
                    return cost + 1000.0f / (t + 0.1f) - reward;
            } else if (std::fabs(o.position.x - x) < 1.6f && std::fabs(o.position.z - z) < 2.0f) {
                reward += o.kind == Kind::Money ? 3.0f : (health < 0.75f ? 15.0f : 1.0f);
            }
        }
    }
    return cost - std::min(reward, 15.0f);
}

float Autopilot::SteerTowards(float yaw, float dx, float speed, float dt) {
    float ahead = std::max(speed * 0.45f, 8.0f);
    float desired = Clamp(std::atan2(dx, ahead) * kRadToDeg, -24.0f, 24.0f);
    if (yaw < desired - 1.5f) return std::min(yaw + 40.0f * dt, 25.0f);
    if (yaw > desired + 1.5f) return std::max(yaw - 40.0f * dt, -25.0f);
    return yaw;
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
            if (std::fabs(lane - targetX_) < 0.5f) c -= 2.0f;
            if (c < bestCost) {
                bestCost = c;
                best = lane;
            }
        }
        targetX_ = best;
    }
    // Aim the car at a point ahead on the target lane; hold the side that turns towards it.
    float yaw = WrapDegrees180(player->Object().EulerAngles().y);
    float next = SteerTowards(yaw, targetX_ - pos.x, speed, 1.0f / 60.0f);
    Hold(input, next > yaw ? +1 : (next < yaw ? -1 : 0));
}

}  // namespace lr
