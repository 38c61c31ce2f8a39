#pragma once
// Shapes a picture view to the picture it shows.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// On an object with a UiRect and a UiPicture: every frame, sizes the rectangle to the largest
/// one of the texture's aspect that fits in `maxSize` canvas units, so a frame drawn around the
/// picture hugs it whether the screenshot was taken in portrait or landscape. Without a texture
/// the rectangle keeps `maxSize`.
class PictureFitter final : public BehaviourOf<PictureFitter> {
  public:
    PictureFitter() = default;
    explicit PictureFitter(Vec2 maxUnits) : maxSize(maxUnits) {}

    Vec2 maxSize{300, 520};

    /// Sizes the rectangle now (also run every frame).
    void Fit();

  protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace lr
