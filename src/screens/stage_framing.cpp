#include "screens/stage_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace lr {

void StageFraming::Start() {
    builtPosition_ = Object().Position();
    builtAngles_ = Object().EulerAngles();
    if (Camera* camera = Object().GetComponent<Camera>()) builtFieldOfView_ = camera->fieldOfView;
    Fit();
}

void StageFraming::Fit() {
    Camera* camera = Object().GetComponent<Camera>();
    Vec2 screen = GetEngine().ScreenSize();
    if (!camera || screen.x <= 0 || screen.y <= 0 || referenceResolution.y <= 0) return;
    if (screen.x == fittedFor_.x && screen.y == fittedFor_.y) return;
    fittedFor_ = screen;
    float aspect = screen.x / screen.y;
    float referenceAspect = referenceResolution.x / referenceResolution.y;
    // Canvas units become pixels as the screens' canvas does on a window this shape.
    float pixelsPerUnit = aspect < referenceAspect ? screen.x / referenceResolution.x
                                                   : screen.y / referenceResolution.y;
    float halfTan = std::tan(builtFieldOfView_ * 0.5f * kDegToRad);
    camera->fieldOfView = builtFieldOfView_;
    Object().SetPosition(builtPosition_);
    Object().SetEulerAngles(builtAngles_);
    if (screen.x > screen.y) {
        if (wideStageFromTop <= 0) return;
        Object().SetPosition(stageCentre + (builtPosition_ - stageCentre) * wideDistanceScale);
        PitchToStage(halfTan, wideStageFromTop * pixelsPerUnit / screen.y);
        return;
    }
    // The width the built camera covers on the reference shape stays covered on narrower ones.
    halfTan *= std::max(1.0f, referenceAspect / aspect);
    camera->fieldOfView = 2.0f * std::atan(halfTan) * kRadToDeg;
    PitchToStage(halfTan, stageFromTop * pixelsPerUnit / screen.y);
}

void StageFraming::PitchToStage(float halfTan, float fromTop) {
    Camera* camera = Object().GetComponent<Camera>();
    // The stage lies in the camera's upright plane, so its height on the screen follows from
    // the angle between the ray to it and the view axis.
    float aboveAxis = std::atan((1.0f - 2.0f * fromTop) * halfTan);
    Vec3 toStage = stageCentre - camera->EyePosition();
    float below = std::atan2(-toStage.y, std::sqrt(toStage.x * toStage.x + toStage.z * toStage.z));
    Object().SetEulerAngles({(below + aboveAxis) * kRadToDeg, builtAngles_.y, builtAngles_.z});
}

}  // namespace lr
