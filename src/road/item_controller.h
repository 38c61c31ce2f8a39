#pragma once
// A pickup floating above a lane: a money pack or a health pack.

#include "platform/core/behaviour.h"
#include "road/item_type.h"

namespace lr {

class BoxCollider;

/// The behaviour on every pickup (pooled by GameManager). Scene data: the pickup object
/// carries a BoxCollider (a trigger) and its model, and `itemType` says what it gives. It spins
/// while Playing and is collected, in any state, by a collider tagged "Player". In Revive and
/// GameOver a pickup the player's car has passed goes back to its pool.
class ItemController final : public BehaviourOf<ItemController> {
  public:
    ItemType itemType = ItemType::MoneyPack;
    /// The pickup's own box volume, looked up at its first frame. Lives as long as this.
    BoxCollider* boxCollider = nullptr;

    ItemController() = default;
    explicit ItemController(ItemType type) : itemType(type) {}
    /// Clones keep the item type only.
    ItemController(const ItemController& other) : ComponentOf(other), itemType(other.itemType) {}

    /// Degrees per second of the spin about +Y while Playing.
    static constexpr float kSpinSpeed = 150.0f;
    /// Coins a money pack adds.
    static constexpr int kMoneyPackCoins = 10;
    /// Units behind the followed car's place beyond which a pickup counts as passed: half a car
    /// and half a pickup.
    static constexpr float kPassedMargin = 3.0f;

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lr
