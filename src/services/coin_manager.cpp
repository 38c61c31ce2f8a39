/*
 * Holds the balance in memory and passes each change through one clamp, then one step that stores
 * and announces it. Start has to load the balance first: a change made earlier would count from 0
 * and overwrite the stored value.
 */
#include "services/coin_manager.h"

#include <limits>

#include "platform/core/engine_statics.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"

namespace lr {

Event<int> CoinManager::CoinsUpdated;

namespace {
const EngineStatics kResetPerEngine([] { CoinManager::CoinsUpdated.Clear(); });
}  // namespace

void CoinManager::Start() {
    Reset();
}

void CoinManager::Reset() {
    int stored = PreferenceStore::Instance().GetInt(PPK_COINS, initialCoins);
    // The clamped value is neither written back nor announced here.
    currentCoins_ = Saturate(stored, "the stored coin balance");
}

void CoinManager::AddCoins(int amount) {
    // Widening before the addition keeps it from overflowing: 2147483647 plus 10 is computed in
    // full, then clamped back to 2147483647.
    currentCoins_ = Saturate(static_cast<long long>(currentCoins_) + amount, "adding coins");
    StoreAndAnnounce();
}

void CoinManager::RemoveCoins(int amount) {
    currentCoins_ = Saturate(static_cast<long long>(currentCoins_) - amount, "spending coins");
    StoreAndAnnounce();
}

int CoinManager::Saturate(long long balance, const char* what) {
    constexpr long long kMax = std::numeric_limits<int>::max();
    long long kept = balance < 0 ? 0 : (balance > kMax ? kMax : balance);
    if (kept != balance && !loggedSaturation_) {
        // Once a run is enough: a bad stored balance or a stuck caller would repeat it endlessly.
        loggedSaturation_ = true;
        Logf("coin balance: %s gives %lld, kept at %lld", what, balance, kept);
    }
    return static_cast<int>(kept);
}

void CoinManager::StoreAndAnnounce() {
    PreferenceStore::Instance().SetInt(PPK_COINS, currentCoins_);
    // Raised last, so listeners find the new balance in both Coins() and the store.
    CoinsUpdated.Raise(currentCoins_);
}

}  // namespace lr
