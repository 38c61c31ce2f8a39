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
/// window that grows wide), and objects listed as wide-only are shown only in landscape.
class LandscapeLayout final : public BehaviourOf<LandscapeLayout> {
  public:
    struct Placement {
        Handle<UiRect> rect;
        Vec2 portraitPosition;
        Vec3 portraitScale{1, 1, 1};
        Vec2 landscapePosition;
        float landscapeScale = 1;
        Vec2 portraitSize;
        std::optional<Vec2> landscapeSize;  ///< none keeps the size
    };
    std::vector<Placement> placements;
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
    int orientation_ = 0;  // 0 = not applied yet, 1 = portrait, 2 = landscape
};

}  // namespace lr
