#pragma once
// Skid marks and ribbons: a flat strip laid on the ground behind a moving object.

#include <vector>

#include "platform/core/component.h"
#include "platform/render/dynamic_drawable.h"

namespace lr {

/// Leaves a strip of `width` along the path of its object while emitting. The strip lies flat
/// (its cross direction is horizontal, square to the motion) and stays where it was laid in the
/// world (it does not move with the object). Detach the object from a moving parent to leave the
/// whole trail behind; FadeOut() fades it to nothing over `seconds`. Points are laid in the
/// render phase (Simulate); becoming not live clears the strip.
class Trail final : public ComponentOf<Trail>, public DynamicDrawable {
  public:
    float width = 0.25f;
    Color color{0.08f, 0.08f, 0.08f, 0.85f};
    float minVertexDistance = 0.3f;  ///< new point after the object moved this far
    int maxPoints = 256;             ///< the oldest points drop beyond this
    bool emitting = true;
    /// Height above the object's position where the strip is laid (avoids z-fighting).
    float heightOffset = 0.02f;
    /// When >= 0: once the object has been detached from the parent it rode on (left behind),
    /// wait this many seconds, then FadeOut(autoFadeSeconds). Negative: never fade by itself.
    float autoFadeDelay = -1.0f;
    float autoFadeSeconds = 1.0f;
    /// Destroys the trail's object (deferred) when a fade-out has finished.
    bool destroyWhenFaded = false;

    /// Stops laying points at once and fades the whole strip out over `seconds`; then clears it
    /// (emitting stays off). `seconds` <= 0 clears at once.
    void FadeOut(float seconds);
    /// Removes every point and cancels a fade (opacity back to 1).
    void Clear();
    /// True while fading out.
    bool IsFading() const { return fadeTotal_ > 0; }
    /// Points laid so far (the moving head that follows the object is not counted).
    size_t PointCount() const { return points_.size(); }
    /// World position of laid point `i` (0 = oldest).
    Vec3 PointPosition(size_t i) const { return points_[i].position; }
    /// Current opacity multiplier (1 until a fade starts, 0 once a fade has finished).
    float Opacity() const { return opacity_; }

    /// Lays a point when the object has moved `minVertexDistance` since the last one; advances
    /// fades. No allocation once maxPoints are reserved (done when the trail becomes live).
    void Simulate(float dt) override;
    /// Appends two triangles per segment, in world space (trails batch with alpha-blended
    /// particles).
    void BuildGeometry(const CameraView& view, DynamicBatch& out) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Point {
        Vec3 position;
        Vec3 side;  // unit, horizontal, to the right of the motion
    };
    void FinishFade();
    std::vector<Point> points_;
    Vec3 head_;
    bool hasHead_ = false;
    bool wasAttached_ = false;
    float leftBehindFor_ = 0;
    float fadeTotal_ = 0, fadeLeft_ = 0, opacity_ = 1;
};

}  // namespace lr
