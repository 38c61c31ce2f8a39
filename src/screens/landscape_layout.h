#pragma once
// A second placement for UI elements while the window is wider than tall.

#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lr {

class SceneObject;
class UiRect;

/// On a canvas laid out for a portrait screen: while the window is wider than tall, the listed
/// elements take their landscape anchored position and scale, and the listed scene objects (a
/// camera) their landscape pose; back in portrait all return to what they had when listed. The
/// placement changes only when the orientation does, so whatever else moves an element within one
/// orientation keeps working. Elements listed with a landscape size also take that size (a
/// window that grows wide), elements listed with a landscape angle turn by it, and objects listed
/// as wide-only are shown only in landscape.
///
/// A portrait window taller than the canvas's reference shape has height to spare: elements
/// listed as tall move and grow with it (by so much per canvas unit of extra height), so a layout
/// made for 9:16 spreads over a 9:20 phone instead of leaving bands at its middle and ends.
class LandscapeLayout final : public BehaviourOf<LandscapeLayout> {
  public:
    struct Placement {
        Handle<UiRect> rect;
        Vec2 portraitPosition;
        Vec3 portraitScale{1, 1, 1};
        Vec2 landscapePosition;
        float landscapeScale = 1;
        Vec2 portraitSize;
        std::optional<Vec2> landscapeSize;    ///< none keeps the size
        float portraitAngle = 0;              ///< local Euler z, degrees
        std::optional<float> landscapeAngle;  ///< none keeps the angle
    };
    std::vector<Placement> placements;
    struct TallPlacement {
        Handle<UiRect> rect;
        Vec2 position;  ///< at the reference shape
        Vec3 scale{1, 1, 1};
        Vec2 shiftPerUnit;      ///< canvas units moved per unit of extra height
        float growPerUnit = 0;  ///< share of its size grown per unit of extra height
    };
    std::vector<TallPlacement> tall;
    /// Active only while the window is wider than tall.
    std::vector<Handle<SceneObject>> wideOnly;
    struct Pose {
        Handle<SceneObject> object;
        Vec3 portraitPosition, portraitAngles;
        Vec3 landscapePosition, landscapeAngles;
    };
    std::vector<Pose> poses;

    /// Lists `rect` with its current placement as the portrait one.
    void Add(UiRect& rect, Vec2 landscapePosition, float landscapeScale = 1);
    /// Lists `rect` with its current placement and size as the portrait ones; in landscape it
    /// takes `landscapeSize` (its sizeDelta) as well.
    void AddSized(UiRect& rect, Vec2 landscapePosition, Vec2 landscapeSize);
    /// Lists `rect` with its current placement and angle as the portrait ones; in landscape it
    /// also turns to `landscapeDegrees` (counter-clockwise).
    void AddTurned(UiRect& rect, Vec2 landscapePosition, float landscapeScale,
                   float landscapeDegrees);
    /// Lists `rect` with its current placement as the one at the reference shape: on a taller
    /// portrait window it moves by `shiftPerUnit` and grows by `growPerUnit` of its scale for
    /// each canvas unit of extra height. An element listed for landscape too takes its
    /// landscape placement there.
    void AddTall(UiRect& rect, Vec2 shiftPerUnit, float growPerUnit = 0);
    /// Canvas units of height above the reference shape's on a portrait window of `screen`
    /// pixels for the canvas `rect` is drawn on (0 in landscape and without a canvas).
    static float ExtraHeight(const UiRect& rect, Vec2 screen);
    /// Lists `object` as one shown only in landscape.
    void AddWideOnly(SceneObject& object);
    /// Lists `object` with its current world pose as the portrait one (Euler degrees).
    void Add(SceneObject& object, Vec3 landscapePosition, Vec3 landscapeAngles);
    /// Takes the placement of the window's orientation now (it is taken when shown and every
    /// frame while shown; a hidden panel about to show can take it early).
    void Apply();

  protected:
    // Placed as soon as it is shown: a panel shown in the middle of a frame is drawn that same
    // frame, before its first Start or Update.
    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }
    void Update() override { Apply(); }

  private:
    bool IsTall(const UiRect& rect) const;

    int orientation_ = 0;     // 0 = not applied yet, 1 = portrait, 2 = landscape
    float extraHeight_ = -1;  // the extra height the tall placements were placed for
};

}  // namespace lr
