#include "road/item_controller.h"

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/physics/box_collider.h"
#include "player/player_controller.h"

namespace lr {

void ItemController::Start() {
    if (!boxCollider) boxCollider = Object().GetComponent<BoxCollider>();
}

void ItemController::Update() {
    GameManager* game = GameManager::Instance.Get();
    if (!game || game->GameState() != GameState::Playing) return;
    SceneObject& self = Object();
    self.SetEulerAngles(self.EulerAngles() + Vec3(0, kSpinSpeed * Time().deltaTime, 0));
}

void ItemController::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // A touch can come before the first frame has looked the volume up.
    if (!boxCollider) boxCollider = Object().GetComponent<BoxCollider>();
    SceneObject& self = Object();
    const float halfHeight = boxCollider ? boxCollider->Size().y * 0.5f : 0.0f;
    const Vec3 top = self.Position() + Vec3(0, 1, 0) * halfHeight;

    if (itemType == ItemType::HealthPack) {
        if (PlayerController* player = PlayerController::Instance.Get()) player->IncreaseHealth();
    } else if (itemType == ItemType::MoneyPack) {
        if (SoundManager* sound = SoundService()) sound->PlaySound(sound->coin);
        if (CoinManager* coins = CoinService()) coins->AddCoins(kMoneyPackCoins);
        if (GameManager* game = GameManager::Instance.Get()) game->PlayMoneyExplodeParticle(top);
    }
    self.SetActive(false);
}

}  // namespace lr
