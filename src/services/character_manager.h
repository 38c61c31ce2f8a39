#pragma once
// The car catalogue and the persistent selection.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class CharacterInfo;

/// Catalogue service on the service holder: the car templates in display order and the index
/// of the selected car, persisted under "TARNBY_CURRENT_CHARACTER".
///
/// Scene data: `characters` holds at least one template, each carrying a CharacterInfo (see
/// there); at least one car is free. The templates must survive scene loads with the holder
/// (make them with Scene::CreateTemplate and keep them with Scene::DontDestroyOnLoad).
class CharacterManager final : public BehaviourOf<CharacterManager> {
  public:
    /// Preference key of the selected index (integer, absent = 0).
    static constexpr const char* Selected_Character_Key = "TARNBY_CURRENT_CHARACTER";

    /// The catalogue in display order (car templates).
    std::vector<Handle<SceneObject>> characters;

    /// The selected index. The stored value is clamped to [0, count - 1] the way the carousel
    /// does, so a catalogue that shrank since the value was stored still reads a valid car;
    /// with an empty catalogue it reads 0.
    int SelectedIndex() const;
    /// Stores `index` and saves the preference store at once.
    void SetSelectedIndex(int index);

    /// Number of cars in the catalogue.
    int Count() const { return static_cast<int>(characters.size()); }
    /// The car template at `index`, or nullptr when out of range or gone.
    SceneObject* Character(int index) const;
    /// The CharacterInfo of the car at `index`, or nullptr.
    CharacterInfo* Info(int index) const;
};

}  // namespace lr
