#include "road/object_reseter.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"

namespace lr {
namespace {

constexpr float kSweepGrain = 0.5f;

}  // namespace

void ObjectReseter::Start() {
    if (PlayerController* player = PlayerController::Instance.Get())
        originalZDistance = std::fabs(Object().Position().z - player->Object().Position().z);
    if (BoxCollider* box = Object().GetComponent<BoxCollider>()) {
        restDepth_ = box->Size().z;
        restCenterZ_ = box->Center().z;
    }
}

void ObjectReseter::SweepBehind(float step) {
    BoxCollider* box = Object().GetComponent<BoxCollider>();
    if (!box || restDepth_ <= 0) return;
    // Contacts are only seen where the volume stands after its move, so at a high speed or a
    // low frame rate it would jump over thin objects (lamps). Reaching back over the whole move
    // keeps everything swept since the last frame inside it. The volume only grows: a new size
    // rebuilds its shape, and once it covers the longest step seen nothing is rebuilt again.
    // Growing in whole half units keeps frame-to-frame noise in the step from rebuilding it.
    const float depth = restDepth_ + std::ceil(step / kSweepGrain) * kSweepGrain;
    if (depth <= box->Size().z) return;
    Vec3 size = box->Size();
    size.z = depth;
    Vec3 center = box->Center();
    center.z = restCenterZ_ - (depth - restDepth_) * 0.5f;  // the front face stays where it was
    box->SetSize(size);
    box->SetCenter(center);
}

void ObjectReseter::Update() {
    GameManager* game = GameManager::Instance.Get();
    PlayerController* player = PlayerController::Instance.Get();
    if (!game || !player || game->GameState() != GameState::Playing) return;
    const float dz = Object().Position().z - player->Object().Position().z;
    // Always forward: the recycler sits behind the car, which only ever drives towards +Z.
    const float step = std::fabs(std::fabs(dz) - originalZDistance);
    Object().SetPosition(Object().Position() + Vec3(0, 0, step));
    SweepBehind(step);
}

void ObjectReseter::OnTriggerEnter(Collider& other) {
    SceneObject& object = other.Object();
    SceneObject* parent = object.Parent();
    if (!parent) {
        object.SetActive(false);
        return;
    }
    if (currentObject.Get() == parent) return;
    currentObject = parent;
    if (parent->CompareTag("Finish"))
        if (GameManager* game = GameManager::Instance.Get()) game->CreateNextPath();
    parent->SetActive(false);
}

}  // namespace lr
