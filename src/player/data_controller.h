#pragma once
// The two upgrade levels behind the player car's health and healing.

namespace lr {

/// Class-level store of the health and healing upgrade levels (preference store integers,
/// level 1 when never stored). Levels always read and store within 1..50: a stored level out of
/// that range (a hand-edited or damaged file) reads clamped, with one log line per bad value.
class DataController {
  public:
    static constexpr const char* Health_Level_PPK = "HEALTH_LEVEL_KEY";
    static constexpr const char* Healing_Level_PPK = "HEALING_LEVEL_KEY";
    /// Highest levels the upgrade shop sells.
    static constexpr int Max_Health_Level = 50;
    static constexpr int Max_Healing_Level = 50;
    /// Maximum health at level 1 and the upper reference of the health formula.
    static constexpr int originalHealth = 30;
    static constexpr int maxHealth = 100;
    /// Healing per pack at level 1 and the upper reference of the healing formula.
    static constexpr int originalHealing = 5;
    static constexpr int maxHealing = 30;

    /// The stored health level (clamped to 1..50); stores 1 when none is stored yet.
    static int Get_Health_Level();
    /// The stored healing level (clamped to 1..50), 1 when none is stored (nothing is written).
    static int Get_Healing_Level();
    /// Maximum health at the stored level: 30, then 1.4 more per level above 1 (98.6 at 50).
    static float Get_Health_Value();
    /// Health one pack restores at the stored level: 5, then 0.5 more per level (29.5 at 50).
    static float Get_Healing_Value();
    /// Adds `increaseAmount` to a stored level, kept within 1..50 (no immediate save).
    static void Increase_Health_Level(int increaseAmount);
    static void Increase_Healing_Level(int increaseAmount);

    /// The value of a level: `original` plus (reference - original) / 50 once per level above 1,
    /// accumulated in single precision. Any int level, without overflow.
    static float ValueAtLevel(int level, int original, int reference);

    DataController() = delete;
};

}  // namespace lr
