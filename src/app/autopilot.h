#pragma once
// The --autopilot bot: plays the game through the same input a player uses.

#include <vector>

#include "platform/core/math.h"

namespace lr {

class Engine;
class Input;

/// Seconds the autopilot looks at each screen before it presses that screen's button.
struct AutopilotPauses {
    double home = 0.5;
    double revive = 0.5;
    double gameOver = 1.5;
};

/// Presses play, steers by holding the left or right half of the screen to avoid traffic and
/// reach pickups, skips the revive offer and restarts after a game over. Where a button it
/// needs is not on screen, it calls the game controller directly.
class Autopilot {
  public:
    explicit Autopilot(Engine& engine, AutopilotPauses pauses = {})
        : engine_(engine), pauses_(pauses) {}
    /// Feeds this frame's input, before the frame runs.
    void BeforeFrame(Input& input);

  private:
    enum class Kind { Car, Money, Health };
    struct Obstacle {
        Vec3 position;
        Kind kind;
        bool driving;
    };
    void Menus(Input& input, int state);
    void Drive(Input& input);
    void Gather(Vec3 carPos);
    float LaneCost(float lane, Vec3 carPos, float speed, float health) const;
    static float SteerTowards(float yaw, float dx, float speed, float dt);
    bool Tap(Input& input, const char* button);
    void Hold(Input& input, int side);  // -1 left, +1 right, 0 none

    Engine& engine_;
    AutopilotPauses pauses_;
    std::vector<Obstacle> obstacles_;
    std::vector<float> lanes_;
    float targetX_ = 0;
    int held_ = 0;
    bool tapPending_ = false;
    Vec2 tapAt_;
    double stateSince_ = 0;
    int lastState_ = -1;
    bool acted_ = false;
};

}  // namespace lr
