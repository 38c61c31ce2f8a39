#pragma once
// Class-level state of the game that belongs to one engine, put back to its start when that
// engine goes.

#include <vector>

namespace lr {

/// Registers a function that puts some class-level state (a published instance, a flag, an
/// event's subscribers) back to its start value. Every registered function runs when an Engine
/// is destroyed, after its scene, so such state lives for one engine (one application run, one
/// test) and never carries over to the next. Declare one at namespace scope beside the state it
/// resets; it registers during static initialisation. Functions run in registration order.
class EngineStatics {
  public:
    using Reset = void (*)();
    explicit EngineStatics(Reset reset) { Registry().push_back(reset); }
    EngineStatics(const EngineStatics&) = delete;
    EngineStatics& operator=(const EngineStatics&) = delete;

    /// Runs every registered function. Called by the Engine destructor.
    static void ResetAll() {
        for (Reset reset : Registry()) reset();
    }

  private:
    static std::vector<Reset>& Registry() {
        static std::vector<Reset> registry;
        return registry;
    }
};

}  // namespace lr
