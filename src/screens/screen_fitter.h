#pragma once
// Keeps a canvas's reference layout whole on any window shape.

#include "platform/core/behaviour.h"

namespace lr {

/// On an object with a Canvas scaled with the screen: every frame it matches the canvas to the
/// window's width on windows narrower than the reference shape and to its height on wider ones,
/// so the whole reference resolution always fits and the spare room goes to the longer side
/// (a portrait layout stays whole in a landscape window).
class ScreenFitter final : public BehaviourOf<ScreenFitter> {
  protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

  private:
    void Fit();
};

}  // namespace lr
