#include "player/data_controller.h"

#include "platform/storage/preference_store.h"

namespace lr {

int DataController::Get_Health_Level() {
    PreferenceStore& store = PreferenceStore::Instance();
    if (store.HasKey(Health_Level_PPK)) return store.GetInt(Health_Level_PPK, 1);
    store.SetInt(Health_Level_PPK, 1);
    return 1;
}

int DataController::Get_Healing_Level() {
    return PreferenceStore::Instance().GetInt(Healing_Level_PPK, 1);
}

float DataController::ValueAtLevel(int level, int original, int reference) {
    float value = static_cast<float>(original);
    float step = static_cast<float>(reference - original) / 50.0f;
    // Accumulated one level at a time, so the shop's levels land on the values it shows. Far
    // beyond them (a hand-edited store) the rest is added at once instead of looping for ages.
    constexpr int kAccumulatedLevels = 1000;
    int steps = level - 1;
    for (int i = 0; i < steps && i < kAccumulatedLevels; ++i) value += step;
    if (steps > kAccumulatedLevels) value += step * static_cast<float>(steps - kAccumulatedLevels);
    return value;
}

float DataController::Get_Health_Value() {
    return ValueAtLevel(Get_Health_Level(), originalHealth, maxHealth);
}

float DataController::Get_Healing_Value() {
    return ValueAtLevel(Get_Healing_Level(), originalHealing, maxHealing);
}

void DataController::Increase_Health_Level(int increaseAmount) {
    PreferenceStore::Instance().SetInt(Health_Level_PPK, Get_Health_Level() + increaseAmount);
}

void DataController::Increase_Healing_Level(int increaseAmount) {
    PreferenceStore::Instance().SetInt(Healing_Level_PPK, Get_Healing_Level() + increaseAmount);
}

}  // namespace lr
