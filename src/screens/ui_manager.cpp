/*
 * Routes calls from the rest of the game to the screen parts through a static handle, resolving
 * the target handle on each call.
 */
#include "screens/ui_manager.h"

#include "core/service_lookup.h"
#include "platform/core/scene.h"
#include "screens/hud_controller.h"
#include "screens/menu_controller.h"

namespace lr {

Handle<UIManager> UIManager::Instance;

void UIManager::Awake() {
    if (UIManager* older = Instance.Get(); older && older != this)
        older->GetScene().DestroyImmediate(older->Object());
    Instance = this;
}

void UIManager::OnDestroy() {
    // The older controller's destruction can come after a newer one was published, so only the
    // published one may clear the handle.
    if (Instance.Get() == this) Instance.Reset();
}

void UIManager::UpdateHealthBar(float maxHealth, float currentHealth) {
    if (HudController* h = hud.Get()) h->UpdateHealthBar(maxHealth, currentHealth);
}

void UIManager::StartReward(float delay, int coins) {
    if (MenuController* m = menu.Get()) m->StartReward(delay, coins);
}

void UIManager::PlayButtonSound() {
    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->button, true, 1.0f);
}

}  // namespace lr
