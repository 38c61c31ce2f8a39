/*
 * Moves the camera along Z after the player's car with a damped spring. Start measures the
 * distance to keep, and Update turns the deviation from it into a target that SmoothDamp
 * approaches, with `velocity` carried between frames.
 */
#include "road/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "player/player_controller.h"

namespace lr {

Vec3 CameraController::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime,
                                  float deltaTime) {
    // The floor keeps `omega` finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: 0.15 s smoothing at 60 frames per second gives x =
    // 0.22 and a decay of about 0.80.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = target + (change + temp) * decay;
    // The spring is critically damped, but a large step could still carry it past the target.
    if (Dot(target - current, output - target) > 0) {
        output = target;
        // Clearing the velocity keeps the next step from carrying on past the target.
        velocity = Vec3{};
    }
    return output;
}

void CameraController::Start() {
    if (PlayerController* player = PlayerController::Instance.Get())
        originalZDistance = std::fabs(Object().Position().z - player->Object().Position().z);
}

void CameraController::Update() {
    GameManager* game = GameManager::Instance.Get();
    PlayerController* player = PlayerController::Instance.Get();
    if (!game || !player || game->GameState() != GameState::Playing) return;
    const Vec3 own = Object().Position();
    const float dz = own.z - player->Object().Position().z;
    // With a kept distance of 10 and the car 10.5 ahead, the target lies 0.5 further along the
    // road.
    const float step = std::fabs(std::fabs(dz) - originalZDistance);
    const Vec3 target = own + Vec3(0, 0, step);
    Object().SetPosition(SmoothDamp(own, target, velocity, smoothTime, Time().deltaTime));
}

}  // namespace lr
