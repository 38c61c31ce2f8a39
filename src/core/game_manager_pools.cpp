// GameManager: the object pools and the spawning operations.

#include "core/game_manager.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/particle_effect.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "road/car_controller.h"
#include "road/path_controller.h"

namespace lr {

namespace {

SceneObject& ObjectOf(SceneObject& object) {
    return object;
}
SceneObject& ObjectOf(Component& component) {
    return component.Object();
}

// First fit: the oldest member whose object is not active in the hierarchy.
template <class T>
T* FirstFree(const std::vector<Handle<T>>& pool) {
    for (const Handle<T>& member : pool)
        if (T* m = member.Get(); m && !ObjectOf(*m).ActiveInHierarchy()) return m;
    return nullptr;
}

void LogMissing(const char* what) {
    Logf("GameManager: no %s in the scene data; nothing spawned", what);
}

constexpr const char* kStagingName = "Pool staging (inactive)";

}  // namespace

SceneObject& GameManager::CloneInactive(const SceneObject& original) {
    // Cloned under an inactive holder, so the clone's lifecycle, physics volumes and routines
    // start only when its taker activates it.
    SceneObject* staging = nullptr;
    for (SceneObject* child : Object().Children())
        if (child->Name() == kStagingName) staging = child;
    if (!staging) {
        staging = &GetScene().CreateObject(kStagingName, &Object());
        staging->SetActive(false);
    }
    SceneObject& clone = GetScene().Instantiate(original, staging);
    clone.SetActive(false);
    clone.SetParent(nullptr, false);
    clone.SetPositionAndRotation(Vec3{}, Quat::Identity());
    return clone;
}

SceneObject* GameManager::TakeObject(std::vector<Handle<SceneObject>>& pool,
                                     std::span<const Handle<SceneObject>> templates,
                                     bool randomTemplate, const char* what) {
    if (SceneObject* free = FirstFree(pool)) return free;
    size_t index = 0;
    if (randomTemplate) index = Random::Shared().Range(0, static_cast<int>(templates.size()));
    SceneObject* original = index < templates.size() ? templates[index].Get() : nullptr;
    if (!original) {
        LogMissing(what);
        return nullptr;
    }
    SceneObject& clone = CloneInactive(*original);
    pool.emplace_back(&clone);
    return &clone;
}

PathController* GameManager::GetPathControl() {
    if (PathController* free = FirstFree(listPathControl)) return free;
    SceneObject* original = pathTemplate.Get();
    if (!original) {
        LogMissing("road segment template");
        return nullptr;
    }
    auto* path = CloneInactive(*original).GetComponent<PathController>();
    if (!path) {
        LogMissing("PathController on the road segment template");
        return nullptr;
    }
    listPathControl.emplace_back(path);
    return path;
}

CarController* GameManager::GetCarControl() {
    if (CarController* free = FirstFree(listCarControl)) return free;
    // Re-seeded before every pick: cars cloned within one millisecond get the same template.
    Random::Shared().Seed(static_cast<uint64_t>(Clock::Instance().TickMilliseconds()));
    size_t index = Random::Shared().Range(0, static_cast<int>(carTemplates.size()));
    SceneObject* original = index < carTemplates.size() ? carTemplates[index].Get() : nullptr;
    if (!original) {
        LogMissing("traffic car template");
        return nullptr;
    }
    auto* car = CloneInactive(*original).GetComponent<CarController>();
    if (!car) {
        LogMissing("CarController on the traffic car template");
        return nullptr;
    }
    listCarControl.emplace_back(car);
    return car;
}

SceneObject* GameManager::GetLeftGround() {
    const auto e = static_cast<size_t>(environmentIndex);
    if (e >= listEnvironment.size() || e >= listEnvironmentTemplate.size()) {
        LogMissing("environment for the current index");
        return nullptr;
    }
    return TakeObject(listEnvironment[e].listLeftGround, listEnvironmentTemplate[e].listLeftGround,
                      true, "left ground template");
}

SceneObject* GameManager::GetRightGround() {
    const auto e = static_cast<size_t>(environmentIndex);
    if (e >= listEnvironment.size() || e >= listEnvironmentTemplate.size()) {
        LogMissing("environment for the current index");
        return nullptr;
    }
    return TakeObject(listEnvironment[e].listRightGround,
                      listEnvironmentTemplate[e].listRightGround, true, "right ground template");
}

SceneObject* GameManager::GetLeftLamp() {
    return TakeObject(listLeftLamp, {&leftLampTemplate, 1}, false, "left lamp template");
}

SceneObject* GameManager::GetRightLamp() {
    return TakeObject(listRightLamp, {&rightLampTemplate, 1}, false, "right lamp template");
}

SceneObject* GameManager::GetMoneyPack() {
    return TakeObject(listMoneyPack, {&moneyPackTemplate, 1}, false, "money pack template");
}

SceneObject* GameManager::GetHealthPack() {
    return TakeObject(listHealthPack, {&healthPackTemplate, 1}, false, "health pack template");
}

ParticleEffect* GameManager::GetCarBurningParticle() {
    if (ParticleEffect* free = FirstFree(listCarBurningParticle)) return free;
    ParticleEffect* original = carBurningParticleTemplate.Get();
    if (!original) {
        LogMissing("burning car effect template");
        return nullptr;
    }
    auto* effect = CloneInactive(original->Object()).GetComponent<ParticleEffect>();
    listCarBurningParticle.emplace_back(effect);
    return effect;
}

ParticleEffect* GameManager::GetMoneyExplodeParticle() {
    if (ParticleEffect* free = FirstFree(listMoneyExplodeParticle)) return free;
    ParticleEffect* original = moneyExplodeParticleTemplate.Get();
    if (!original) {
        LogMissing("money burst effect template");
        return nullptr;
    }
    auto* effect = CloneInactive(original->Object()).GetComponent<ParticleEffect>();
    listMoneyExplodeParticle.emplace_back(effect);
    return effect;
}

void GameManager::CreateCar(Vec3 pos) {
    CarController* car = GetCarControl();
    if (!car) return;
    car->Object().SetPosition(pos);
    car->Object().SetActive(true);
    car->StartMoving(carSpeed, minCarDistance);
}

void GameManager::CreateMoneyPack(Vec3 pos) {
    if (SceneObject* pack = GetMoneyPack()) {
        pack->SetPosition(pos);
        pack->SetActive(true);
    }
}

void GameManager::CreateHealthPack(Vec3 pos) {
    if (SceneObject* pack = GetHealthPack()) {
        pack->SetPosition(pos);
        pack->SetActive(true);
    }
}

void GameManager::PlayCarBurningParticle(Vec3 pos, SceneObject& parent) {
    ParticleEffect* effect = GetCarBurningParticle();
    if (!effect) return;
    SceneObject& object = effect->Object();
    object.SetPosition(pos);
    object.SetParent(&parent, true);
    object.SetActive(true);
    effect->Play(true);
}

void GameManager::PlayMoneyExplodeParticle(Vec3 pos) {
    ParticleEffect* effect = GetMoneyExplodeParticle();
    if (!effect) return;
    effect->Object().SetPosition(pos);
    effect->Object().SetActive(true);
    StartRoutine(PlayParticle(effect));
}

Routine GameManager::PlayParticle(Handle<ParticleEffect> par) {
    ParticleEffect* effect = par.Get();
    if (!effect) co_return;
    effect->Play(true);
    co_await WaitSeconds{effect->Lifetime()};
    if (ParticleEffect* done = par.Get()) done->Object().SetActive(false);
}

}  // namespace lr
