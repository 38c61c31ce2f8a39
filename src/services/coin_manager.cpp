#include "services/coin_manager.h"

#include "platform/storage/preference_store.h"

namespace lr {

Event<int> CoinManager::CoinsUpdated;

void CoinManager::Start() {
    Reset();
}

void CoinManager::Reset() {
    currentCoins_ = PreferenceStore::Instance().GetInt(PPK_COINS, initialCoins);
}

void CoinManager::AddCoins(int amount) {
    currentCoins_ += amount;
    StoreAndAnnounce();
}

void CoinManager::RemoveCoins(int amount) {
    currentCoins_ -= amount;
    StoreAndAnnounce();
}

void CoinManager::StoreAndAnnounce() {
    PreferenceStore::Instance().SetInt(PPK_COINS, currentCoins_);
    CoinsUpdated.Raise(currentCoins_);
}

}  // namespace lr
