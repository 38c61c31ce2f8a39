/*
 * Populates a road segment over several frames. The anchors' positions are copied into a list of
 * free lanes, and the routine draws from that list for cars first and pickups after, removing each
 * lane it uses so no two objects share one. Creation itself is left to the spawner; without one
 * the lanes are still used up.
 */
#include "road/path_controller.h"

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace lr {

PathController::PathController(const PathController& other)
    : ComponentOf(other), paths(other.paths), spawner(other.spawner) {}

void PathController::CreateObjects(int carNumber, float coinFrequency, float healthFrequency) {
    // Positions are read afresh for each population, since they are world positions and lanes left
    // over from an earlier one must not be drawn.
    listPos.clear();
    for (const Handle<SceneObject>& anchor : paths)
        if (SceneObject* a = anchor.Get()) listPos.push_back(a->Position());
    StartRoutine(CreatingObjects(carNumber, coinFrequency, healthFrequency));
}

std::optional<Vec3> PathController::TakeLane() {
    if (listPos.empty()) return std::nullopt;
    // The upper bound is exclusive: three free lanes give 0, 1 or 2.
    int k = Random::Shared().Range(0, static_cast<int>(listPos.size()));
    Vec3 lane = listPos[k];
    listPos.erase(listPos.begin() + k);
    return lane;
}

Routine PathController::CreatingObjects(int carNumber, float coinFrequency, float healthFrequency) {
    float segmentLength = 0;
    if (SceneObject* first = paths.empty() ? nullptr : paths[0].Get())
        if (auto* lane = first->GetComponent<Renderer>())
            segmentLength = lane->WorldBounds().Size().z;
    // Cars stand between 3 units and a quarter of the segment from their anchor, ahead or behind:
    // a segment 40 long gives 3 to 10.
    const float maxLength = segmentLength * 0.25f;
    const float minLength = 3;
    Random& random = Random::Shared();

    for (int i = 0; i < carNumber; ++i) {
        random.Seed(static_cast<uint64_t>(Clock::Instance().TickMilliseconds()));
        // More cars than lanes: the spare cars are not placed.
        if (listPos.empty()) break;
        int k = random.Range(0, static_cast<int>(listPos.size()));
        float d = random.Range(minLength, maxLength);
        Vec3 p = listPos[k];
        Vec3 direction = random.Value() <= 0.5f ? Vec3(0, 0, 1) : Vec3(0, 0, -1);
        if (RoadSpawner* s = spawner.Get()) s->CreateCar(p + direction * d);
        listPos.erase(listPos.begin() + k);
        co_await NextFrame{};
    }

    // The roll comes before a lane is taken, so a failed one leaves the lane free for the health
    // pack.
    if (random.Value() <= coinFrequency) {
        if (std::optional<Vec3> lane = TakeLane()) {
            if (RoadSpawner* s = spawner.Get()) s->CreateMoneyPack(*lane + Vec3(0, 1, 0));
            co_await NextFrame{};
        }
    }

    bool placedHealth = false;
    if (random.Value() <= healthFrequency) {
        if (std::optional<Vec3> lane = TakeLane()) {
            if (RoadSpawner* s = spawner.Get()) s->CreateHealthPack(*lane + Vec3(0, 1, 0));
            placedHealth = true;
        }
    }
    co_await NextFrame{};
    if (placedHealth) co_await NextFrame{};
}

void PathController::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag("Respawn")) return;
    Log(Object().Name());
    Object().SetActive(false);
}

}  // namespace lr
