#include "road/object_reseter.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"

namespace lr {

void ObjectReseter::Start() {
    if (PlayerController* player = PlayerController::Instance.Get())
        originalZDistance = std::fabs(Object().Position().z - player->Object().Position().z);
}

void ObjectReseter::Update() {
    GameManager* game = GameManager::Instance.Get();
    PlayerController* player = PlayerController::Instance.Get();
    if (!game || !player || game->GameState() != GameState::Playing) return;
    const float dz = Object().Position().z - player->Object().Position().z;
    // Always forward: the recycler sits behind the car, which only ever drives towards +Z.
    const float step = std::fabs(std::fabs(dz) - originalZDistance);
    Object().SetPosition(Object().Position() + Vec3(0, 0, step));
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
