/*
 * Answers whether a car is owned, from its free flag or its stored record, and sells it for coins.
 */
#include "services/character_info.h"

#include "platform/storage/preference_store.h"
#include "services/coin_manager.h"
#include "services/services_manager.h"

namespace lr {

std::string CharacterInfo::ToUpper(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void CharacterInfo::Awake() {
    characterName = ToUpper(std::move(characterName));
}

std::string CharacterInfo::UnlockKey() const {
    // Upper-cases again instead of relying on Awake, so the key is the same on an object whose
    // Awake has not run.
    return ToUpper(characterName);
}

bool CharacterInfo::IsUnlocked() const {
    return isFree || PreferenceStore::Instance().GetInt(UnlockKey(), 0) == 1;
}

bool CharacterInfo::Unlock() {
    // A repeated call on an owned car succeeds without charging again.
    if (IsUnlocked()) return true;
    ServicesManager* services = ServicesManager::Instance.Get();
    lr::CoinManager* coins = services ? services->CoinManager() : nullptr;
    if (!coins || coins->Coins() < characterPrice) return false;
    PreferenceStore& store = PreferenceStore::Instance();
    store.SetInt(UnlockKey(), 1);
    store.Save();
    // Stopping between the save and this line leaves the player with both car and coins, not
    // charged for nothing.
    coins->RemoveCoins(characterPrice);
    return true;
}

}  // namespace lr
