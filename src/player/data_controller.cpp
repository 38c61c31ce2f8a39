#include "player/data_controller.h"

#include <algorithm>
#include <atomic>

#include "platform/storage/preference_store.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// The last out-of-range value logged per key, so a bad stored level is told once, not at every
// heal and every run.
struct OutOfRangeNote {
    bool logged = false;
    int value = 0;
};
OutOfRangeNote healthNote, healingNote;

int ClampedLevel(int stored, int maxLevel, const char* key, OutOfRangeNote& note) {
    int level = std::clamp(stored, 1, maxLevel);
    if (level != stored && !(note.logged && note.value == stored)) {
        note = {true, stored};
        Logf("stored %s %d is outside 1..%d; read as %d", key, stored, maxLevel, level);
    }
    return level;
}

int RaisedLevel(int level, int increaseAmount, int maxLevel) {
    long long raised = static_cast<long long>(level) + increaseAmount;
    return static_cast<int>(std::clamp<long long>(raised, 1, maxLevel));
}

}  // namespace

int DataController::Get_Health_Level() {
    PreferenceStore& store = PreferenceStore::Instance();
    if (store.HasKey(Health_Level_PPK))
        return ClampedLevel(store.GetInt(Health_Level_PPK, 1), Max_Health_Level, Health_Level_PPK,
                            healthNote);
    store.SetInt(Health_Level_PPK, 1);
    return 1;
}

int DataController::Get_Healing_Level() {
    return ClampedLevel(PreferenceStore::Instance().GetInt(Healing_Level_PPK, 1), Max_Healing_Level,
                        Healing_Level_PPK, healingNote);
}

float DataController::ValueAtLevel(int level, int original, int reference) {
    float value = static_cast<float>(original);
    float step = static_cast<float>(reference - original) / 50.0f;
    // Accumulated one level at a time, so the shop's levels land on the values it shows. Far
    // beyond them the rest is added at once instead of looping for ages.
    constexpr long long kAccumulatedLevels = 1000;
    long long steps = static_cast<long long>(level) - 1;
    for (long long i = 0; i < steps && i < kAccumulatedLevels; ++i) value += step;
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
    PreferenceStore::Instance().SetInt(
        Health_Level_PPK, RaisedLevel(Get_Health_Level(), increaseAmount, Max_Health_Level));
}

void DataController::Increase_Healing_Level(int increaseAmount) {
    PreferenceStore::Instance().SetInt(
        Healing_Level_PPK, RaisedLevel(Get_Healing_Level(), increaseAmount, Max_Healing_Level));
}

}  // namespace lr
