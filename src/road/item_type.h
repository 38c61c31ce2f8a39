#pragma once

namespace lr {

/// What a pickup gives when the player's car touches it.
enum class ItemType {
    MoneyPack = 0,   ///< 10 coins, a coin sound and a burst effect
    HealthPack = 1,  ///< heals the player's car
};

}  // namespace lr
