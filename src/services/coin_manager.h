#pragma once
// The persistent coin balance and the coins counted during one run.

#include "platform/core/behaviour.h"
#include "platform/core/event.h"

namespace lr {

/// Coin store on the service holder. The balance is persisted under "TARNBY_COINS" at the
/// moment it changes; the per-run counter is not persisted.
class CoinManager final : public BehaviourOf<CoinManager> {
  public:
    /// Preference key of the balance (integer, absent = `initialCoins`).
    static constexpr const char* PPK_COINS = "TARNBY_COINS";

    /// Raised with the new balance inside every AddCoins / RemoveCoins.
    static Event<int> CoinsUpdated;

    /// Tuning (scene data): the balance of a fresh install.
    int initialCoins = 0;

    /// The balance.
    int Coins() const { return currentCoins_; }
    /// Coins counted during the current run.
    int CoinsCountOnGame() const { return coinsCountOnGame_; }

    /// Loads the balance from the store (`initialCoins` when absent); a negative stored balance
    /// reads as 0.
    void Reset();
    /// Adds `amount` to the balance (a negative amount subtracts), stores it at once and
    /// announces it. The balance saturates at 0 and at the largest int instead of wrapping.
    void AddCoins(int amount);
    /// Takes `amount` from the balance, stores it and announces it. Callers check beforehand
    /// that the balance covers it; a shortfall leaves 0. Saturates like AddCoins.
    void RemoveCoins(int amount);
    /// Per-run counter; neither touches the store nor raises an event.
    void AddCoinsCount(int amount) { coinsCountOnGame_ += amount; }
    void ResetCoinsCount() { coinsCountOnGame_ = 0; }

  protected:
    void Start() override;

  private:
    void StoreAndAnnounce();
    /// `balance` clamped to 0..INT_MAX; the first clamp of the store's life is logged.
    int Saturate(long long balance, const char* what);
    int currentCoins_ = 0;
    bool loggedSaturation_ = false;
    int coinsCountOnGame_ = 0;
};

}  // namespace lr
