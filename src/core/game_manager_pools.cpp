// GameManager: the object pools and the spawning operations.

#include "core/game_manager.h"
#include "platform/core/random.h"
#include "platform/render/particle_effect.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// Every getter in this unit ends here when a template is missing. The callers then get nullptr and
// skip the spawn, so one absent scene reference costs one kind of object and not the run.
void LogMissing(const char* what) {
    Logf("GameManager: no %s in the scene data; nothing spawned", what);
}

}  // namespace

// The original is handed to the pool as a callback, so the missing template is reported at the
// moment the pool asks for something to clone. A null original is passed on as null and makes the
// whole call return nullptr.
template <class T>
T* GameManager::TakeMember(std::vector<Handle<T>>& pool, const SceneObject* original,
                           const char* what) {
    return pool_.Take(pool, Object(), [&] {
        if (!original) LogMissing(what);
        return original;
    });
}

SceneObject* GameManager::TakeObject(std::vector<Handle<SceneObject>>& pool,
                                     std::span<const Handle<SceneObject>> templates,
                                     bool randomTemplate, const char* what) {
    return pool_.Take(pool, Object(), [&]() -> const SceneObject* {
        size_t index = 0;
        // Range excludes its upper bound, so three templates give index 0, 1 or 2.
        if (randomTemplate) index = Random::Shared().Range(0, static_cast<int>(templates.size()));
        // This check also covers an empty template list: with size 0 no index passes, so the
        // result is null and is logged, and nothing is read past the end.
        SceneObject* original = index < templates.size() ? templates[index].Get() : nullptr;
        if (!original) LogMissing(what);
        return original;
    });
}

RoadSegment* GameManager::GetPathControl() {
    return TakeMember(listPathControl, pathTemplate.Get(), "road segment template");
}

RoadCar* GameManager::GetCarControl() {
    return pool_.Take(listCarControl, Object(), [&]() -> const SceneObject* {
        // Re-seeded before every pick: cars cloned within one millisecond get the same template.
        Random::Shared().Seed(static_cast<uint64_t>(Clock::Instance().TickMilliseconds()));
        // The generator is the shared one, so later draws, such as ground picks and car counts,
        // continue from the seed set just above.
        size_t index = Random::Shared().Range(0, static_cast<int>(carTemplates.size()));
        SceneObject* original = index < carTemplates.size() ? carTemplates[index].Get() : nullptr;
        if (!original) LogMissing("traffic car template");
        return original;
    });
}

SceneObject* GameManager::GetLeftGround() {
    // A negative index turns into a huge size_t here and fails the same range check as one that is
    // too large.
    const auto e = static_cast<size_t>(environmentIndex);
    if (e >= listEnvironment.size() || e >= listEnvironmentTemplate.size()) {
        LogMissing("environment for the current index");
        return nullptr;
    }
    // Each environment has its own pool, so a free ground of one environment is never handed out
    // while another is current; it waits until the index comes round again.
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
    // The single handle is viewed as a list of one, and without the random pick the index stays 0.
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
    ParticleEffect* original = carBurningParticleTemplate.Get();
    // The handle names a component but the pool clones scene objects, so the owning object is
    // passed, and only after the null check.
    return TakeMember(listCarBurningParticle, original ? &original->Object() : nullptr,
                      "burning car effect template");
}

ParticleEffect* GameManager::GetMoneyExplodeParticle() {
    ParticleEffect* original = moneyExplodeParticleTemplate.Get();
    return TakeMember(listMoneyExplodeParticle, original ? &original->Object() : nullptr,
                      "money burst effect template");
}

void GameManager::CreateCar(Vec3 pos) {
    RoadCar* car = GetCarControl();
    if (!car) return;
    car->Object().SetPosition(pos);
    // Activation is what takes the car out of the free set. Until then another take could return
    // the same car, so nothing should be taken from this pool in between.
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
    // No timer is started here, unlike the money burst: this effect becomes free through its
    // parent's state, not by its lifetime.
    effect->Play(true);
}

void GameManager::PlayMoneyExplodeParticle(Vec3 pos) {
    ParticleEffect* effect = GetMoneyExplodeParticle();
    if (!effect) return;
    effect->Object().SetPosition(pos);
    effect->Object().SetActive(true);
    StartRoutine(PlayParticle(effect));
}

// Takes a handle because the effect may be destroyed during the wait. The raw pointer is used only
// before the suspension, and the handle is resolved again before the object is switched off, which
// returns it to the pool.
Routine GameManager::PlayParticle(Handle<ParticleEffect> par) {
    ParticleEffect* effect = par.Get();
    if (!effect) co_return;
    effect->Play(true);
    co_await WaitSeconds{effect->Lifetime()};
    if (ParticleEffect* done = par.Get()) done->Object().SetActive(false);
}

}  // namespace lr
