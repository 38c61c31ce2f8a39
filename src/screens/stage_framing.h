#pragma once
// Frames the showroom's car on any phone, upright or on its side, short or tall.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace lr {

/// On the showroom camera. It pitches the camera so that the stage centre stands a set number of
/// canvas units under the top of the window (the canvas being the reference resolution matched
/// to the window's width when the window is narrower than the reference, to its height
/// otherwise), so what stands above the car (its name) keeps its distance from the screens'
/// title whatever the window's shape. In a portrait window it also keeps the car on show the
/// same share of the window's width (the vertical field of view widens as the window gets
/// taller than the reference shape). In a landscape window the camera keeps its built field of
/// view and moves towards the stage by `wideDistanceScale`, so the car fills the height the
/// screens leave it; with `wideStageFromTop` at 0 it keeps the pose it was built with, or takes
/// the wide pose it is given.
class StageFraming final : public BehaviourOf<StageFraming> {
  public:
    /// World point the camera keeps in place on the screen: the centre of the car on show.
    Vec3 stageCentre;
    /// Canvas units from the top of a portrait window down to where the stage centre stands.
    float stageFromTop = 600;
    /// The same in a landscape window (0: the built pose).
    float wideStageFromTop = 0;
    /// A landscape window's camera distance to the stage, as a share of the built one.
    float wideDistanceScale = 1;
    /// With `wideStageFromTop` at 0 and `hasWidePose`, a landscape window shows the stage from
    /// this world position and these Euler angles (degrees) instead of the built pose.
    bool hasWidePose = false;
    Vec3 widePosition;
    Vec3 wideAngles;
    /// A portrait window taller than the reference shape has a share `tall` more height
    /// (0.25 at 1080x2400). There the car grows by `tallZoom` x that share (the camera comes
    /// nearer), the camera rises `tallLift` degrees x that share about the stage (more of the
    /// turntable shows under the car), and the stage centre stands `tallDrop` x the extra
    /// canvas height lower, so the car fills the height instead of standing over empty floor.
    float tallZoom = 0;
    float tallLift = 0;
    float tallDrop = 0;
    /// The canvas the screens are laid out on.
    Vec2 referenceResolution{720, 1280};

  protected:
    void Start() override;
    void Update() override { Fit(); }

  private:
    void Fit();
    /// Pitches the camera so that the stage centre lies `fromTop` (0 top .. 1 bottom) down the
    /// window, for a view whose half height is `halfTan` (tangent of half the field of view).
    void PitchToStage(float halfTan, float fromTop);
    Vec3 builtPosition_;
    Vec3 builtAngles_;
    float builtFieldOfView_ = 0;
    Vec2 fittedFor_;
};

}  // namespace lr
