/*
 * Looks up cars by position and keeps the selection in the preference store alone, so each read
 * sees the latest stored value.
 */
#include "services/character_manager.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/storage/preference_store.h"
#include "services/character_info.h"

namespace lr {

int CharacterManager::SelectedIndex() const {
    int stored = PreferenceStore::Instance().GetInt(Selected_Character_Key, 0);
    // std::clamp needs a lower bound no greater than the upper one; an empty catalogue would give
    // it 0 and -1.
    if (characters.empty()) return 0;
    return std::clamp(stored, 0, Count() - 1);
}

void CharacterManager::SetSelectedIndex(int index) {
    PreferenceStore& store = PreferenceStore::Instance();
    // Stored as given; SelectedIndex does the range correction when reading.
    store.SetInt(Selected_Character_Key, index);
    store.Save();
}

SceneObject* CharacterManager::Character(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return characters[static_cast<size_t>(index)].Get();
}

CharacterInfo* CharacterManager::Info(int index) const {
    SceneObject* car = Character(index);
    return car ? car->GetComponent<CharacterInfo>() : nullptr;
}

}  // namespace lr
