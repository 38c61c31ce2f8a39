#include "road/item_controller.h"

#include "core/game_manager.h"
#include "core/service_lookup.h"
#include "platform/physics/box_collider.h"
#include "player/player_controller.h"
#include "road/camera_clearance.h"

namespace lr {

void ItemController::Start() {
    if (!boxCollider) boxCollider = Object().GetComponent<BoxCollider>();
}

void ItemController::Update() {
    GameManager* game = GameManager::Instance.Get();
    if (!game) return;
    SceneObject& self = Object();
    const GameState state = game->GameState();
    // Once the crash has stopped the camera, a pickup the car had just passed would stay at the
    // screen's edge, larger than life, behind the revive and game-over buttons. It can no
    // longer be collected, so it goes back to its pool.
    if ((state == GameState::Revive || state == GameState::GameOver) &&
        BehindTheFollowedCar(GetScene(), self.Position(), kPassedMargin)) {
        self.SetActive(false);
        return;
    }
    if (state != GameState::Playing) return;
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
