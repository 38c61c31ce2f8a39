// GameManager: road streaming, ground pieces, lamps and the environment rotation.

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/system/log.h"

namespace lr {

// Start() calls this before it lays any segment, because CreateNextPath and CreateGrounds depend
// on the values set here. On the early return both lengths keep their initial 0.
void GameManager::MeasureFirstPath() {
    SceneObject* first = firstPath.Get();
    Renderer* road =
        first && first->ChildCount() > 0 ? first->Child(0).GetComponent<Renderer>() : nullptr;
    if (!road) {
        Log("GameManager: the first road segment or its road renderer is missing; the road "
            "cannot be measured");
        return;
    }
    Vec3 size = road->WorldBounds().Size();
    pathZLength = size.z;
    // A road 20 units wide puts the ground pieces 50 units to either side of the segment's
    // position.
    pathXLength = size.x * 2.5f;
    pathPos = first->Position() + Vec3(0, 0, pathZLength);
}

void GameManager::CreateNextPath() {
    RoadSegment* path = GetPathControl();
    if (!path) return;
    SceneObject& segment = path->Object();
    // Placed before it is switched on, so its volumes enter the physics world where it lies.
    segment.SetPosition(pathPos);
    segment.SetActive(true);

    int carNumber = 0;
    float coins = 0;
    float health = 0;
    // Start() lays its segments while still in Prepare, so they are empty even when a restart goes
    // straight on to Playing.
    if (gameState_ != lr::GameState::Prepare) {
        // The + 1 makes the maximum reachable: 1 and 3 give 1, 2 or 3 cars.
        carNumber = Random::Shared().Range(minCarOnOnePath, maxCarOnOnePath + 1);
        coins = Clamp01(coinFrequency);
        health = Clamp01(healthFrequency);
    }
    path->CreateObjects(carNumber, coins, health);
    // The position is passed by value, so the routine keeps this segment's place although pathPos
    // moves on in the next statement.
    StartRoutine(CreateGrounds(pathPos));
    pathPos = segment.Position() + Vec3(0, 0, pathZLength);
    ++segmentsLaid_;
}

// The parameter hides the member of the same name. The environment is read only after each wait,
// so a change in between applies to the pieces still to be laid.
Routine GameManager::CreateGrounds(Vec3 pathPos) {
    co_await NextFrame{};
    Vec3 leftPos = pathPos + Vec3(-pathXLength, 0, 0);
    if (SceneObject* left = GetLeftGround()) {
        left->SetPosition(leftPos);
        left->SetActive(true);
        leftPos = left->Position();
    }

    co_await NextFrame{};
    Vec3 rightPos = pathPos + Vec3(pathXLength, 0, 0);
    if (SceneObject* right = GetRightGround()) {
        right->SetPosition(rightPos);
        right->SetActive(true);
        rightPos = right->Position();
    }

    // Starting from 1, the first flip gives -1 and a left lamp, the next a right one. The flip
    // comes before the null check, so the sides keep alternating even if a lamp is missing.
    lampTurn = -lampTurn;
    SceneObject* lamp = lampTurn < 0 ? GetLeftLamp() : GetRightLamp();
    if (!lamp) co_return;
    lamp->SetPosition(lampTurn < 0 ? leftPos + Vec3(-1, 0, 0) : rightPos + Vec3(1, 0, 0));
    lamp->SetActive(true);
}

Routine GameManager::ChangeEnvironmentIndex() {
    while (gameState_ == lr::GameState::Playing) {
        ScoreManager* scores = ScoreService();
        int score = scores ? scores->Score() : previousScore;
        // The score stays on one value for many frames, so previousScore lets each multiple count
        // once: at 30 the environment changes, and the following frames at 30 are skipped. The
        // test for a positive survivingTime prevents a division by zero.
        if (score != previousScore && survivingTime > 0 && score % survivingTime == 0) {
            previousScore = score;
            if (++environmentIndex >= static_cast<int>(listEnvironmentTemplate.size()))
                environmentIndex = 0;
            StartRoutine(ChangeGroundColor());
        }
        co_await NextFrame{};
    }
}

Routine GameManager::ChangeGroundColor() {
    MaterialRef material = groundMaterial;
    if (!material || environmentIndex < 0 ||
        environmentIndex >= static_cast<int>(listEnvironmentTemplate.size()))
        co_return;
    const Color startColor = material->color;
    const Color endColor = listEnvironmentTemplate[environmentIndex].groundColor;
    // With no duration the loop below would not run at all, so the colour is set directly.
    if (groundColorLerpTime <= 0) {
        material->color = endColor;
        co_return;
    }
    float t = 0;
    while (t < groundColorLerpTime) {
        // Time is added before blending, so the last pass has a ratio of at least 1: with 2
        // seconds and frames of 0.5 the ratios are 0.25, 0.5, 0.75 and 1.
        t += Time().deltaTime;
        material->color = Lerp(startColor, endColor, t / groundColorLerpTime);
        co_await NextFrame{};
    }
}

}  // namespace lr
