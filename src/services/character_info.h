#pragma once
// One car of the catalogue: its name, price and unlock state.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;

/// Behaviour on every car template of the catalogue (and on the copies the carousel makes).
/// The car's upper-cased name is its unlock key in the preference store, so names must be
/// distinct after upper-casing and must not coincide with any other preference key.
///
/// Scene data: the car template carries this behaviour, a MeshHolder with the car's mesh and a
/// Renderer with its material on the template's own object, and two child anchors for the
/// tyre trails referenced by `leftTrail` and `rightTrail`.
class CharacterInfo final : public BehaviourOf<CharacterInfo> {
  public:
    /// Position of the car in the catalogue, 0-based; set at run time by the carousel.
    int characterSequenceNumber = 0;
    /// Display name and unlock key; upper-cased when a live car object is created.
    std::string characterName;
    /// Price in coins.
    int characterPrice = 0;
    /// A free car counts as unlocked without any stored record.
    bool isFree = false;
    /// Anchor points of the left and right tyre trails (children of the car); none = origin.
    Handle<SceneObject> leftTrail, rightTrail;

    /// The preference key of this car's unlock record: `characterName` in upper case.
    std::string UnlockKey() const;
    /// True when free, or when the record under UnlockKey() is 1.
    bool IsUnlocked() const;
    /// Buys the car if needed. True when the car is unlocked afterwards; false (nothing
    /// changed) when the coin balance is short of the price or there is no coin service. The
    /// unlock record is stored and saved before the coins are taken.
    bool Unlock();

    /// `name` in upper case (ASCII letters; other bytes are kept).
    static std::string ToUpper(std::string name);

  protected:
    void Awake() override;
};

}  // namespace lr
