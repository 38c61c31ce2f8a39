/*
 * Fits the camera to the window by deriving its pose and field of view from the values recorded in
 * Start. A landscape window takes the built pose, the wide pose or a scaled distance; a portrait
 * one may widen the view and move the camera. PitchToStage comes last because it aims from the
 * camera's final position.
 */
#include "screens/stage_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace lr {

void StageFraming::Start() {
    // Recorded before the first Fit, which overwrites these values.
    builtPosition_ = Object().Position();
    builtAngles_ = Object().EulerAngles();
    if (Camera* camera = Object().GetComponent<Camera>()) builtFieldOfView_ = camera->fieldOfView;
    Fit();
}

void StageFraming::Fit() {
    Camera* camera = Object().GetComponent<Camera>();
    Vec2 screen = GetEngine().ScreenSize();
    if (!camera || screen.x <= 0 || screen.y <= 0 || referenceResolution.y <= 0) return;
    // Work is done only when the window size changes, so fields altered later take effect at the
    // next resize.
    if (screen.x == fittedFor_.x && screen.y == fittedFor_.y) return;
    fittedFor_ = screen;
    float aspect = screen.x / screen.y;
    float referenceAspect = referenceResolution.x / referenceResolution.y;
    // Canvas units become pixels as the screens' canvas does on a window this shape.
    float pixelsPerUnit = aspect < referenceAspect ? screen.x / referenceResolution.x
                                                   : screen.y / referenceResolution.y;
    float halfTan = std::tan(builtFieldOfView_ * 0.5f * kDegToRad);
    // Starting again from the built values keeps repeated resizes from adding up.
    camera->fieldOfView = builtFieldOfView_;
    Object().SetPosition(builtPosition_);
    Object().SetEulerAngles(builtAngles_);
    if (screen.x > screen.y) {
        if (wideStageFromTop <= 0) {
            if (hasWidePose) {
                Object().SetPosition(widePosition);
                Object().SetEulerAngles(wideAngles);
            }
            return;
        }
        Object().SetPosition(stageCentre + (builtPosition_ - stageCentre) * wideDistanceScale);
        PitchToStage(halfTan, wideStageFromTop * pixelsPerUnit / screen.y);
        return;
    }
    // The width the built camera covers on the reference shape stays covered on narrower ones.
    float tall = std::max(0.0f, referenceAspect / aspect - 1.0f);
    // At 1080x2400 against 720x1280, tall is 0.25; 1.25 times the height at aspect 0.45 covers the
    // same width as before at 0.5625.
    halfTan *= 1.0f + tall;
    camera->fieldOfView = 2.0f * std::atan(halfTan) * kRadToDeg;
    float fromTop = stageFromTop;
    if (tall > 0) {
        Vec3 offset = builtPosition_ - stageCentre;
        float across = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        float length = offset.Length() / (1.0f + tallZoom * tall);
        float elevation = std::atan2(offset.y, across) + tallLift * tall * kDegToRad;
        // A camera straight above the stage has no horizontal direction, so -z stands in and
        // avoids a division by zero.
        Vec3 flat = across > 1e-4f ? Vec3{offset.x / across, 0, offset.z / across} : Vec3{0, 0, -1};
        Object().SetPosition(stageCentre + flat * (std::cos(elevation) * length) +
                             Vec3{0, std::sin(elevation) * length, 0});
        fromTop += tallDrop * referenceResolution.y * tall;
    }
    // At 1080x2400 a unit is 1.5 pixels, so 600 units from the top give 900 / 2400 = 0.375.
    PitchToStage(halfTan, fromTop * pixelsPerUnit / screen.y);
}

void StageFraming::PitchToStage(float halfTan, float fromTop) {
    Camera* camera = Object().GetComponent<Camera>();
    // The stage lies in the camera's upright plane, so its height on the screen follows from
    // the angle between the ray to it and the view axis.
    float aboveAxis = std::atan((1.0f - 2.0f * fromTop) * halfTan);
    Vec3 toStage = stageCentre - camera->EyePosition();
    float below = std::atan2(-toStage.y, std::sqrt(toStage.x * toStage.x + toStage.z * toStage.z));
    // At fromTop 0.5 aboveAxis is 0 and the camera looks straight at the stage; smaller values
    // pitch it further down, which lifts the stage on the screen.
    Object().SetEulerAngles({(below + aboveAxis) * kRadToDeg, builtAngles_.y, builtAngles_.z});
}

}  // namespace lr
