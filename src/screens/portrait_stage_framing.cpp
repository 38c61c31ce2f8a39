#include "screens/portrait_stage_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace lr {

void PortraitStageFraming::Start() {
    builtAngles_ = Object().EulerAngles();
    if (Camera* camera = Object().GetComponent<Camera>()) builtFieldOfView_ = camera->fieldOfView;
    Fit();
}

void PortraitStageFraming::Fit() {
    Camera* camera = Object().GetComponent<Camera>();
    Vec2 screen = GetEngine().ScreenSize();
    if (!camera || screen.x <= 0 || screen.y <= 0 || referenceResolution.y <= 0) return;
    if (screen.x == fittedFor_.x && screen.y == fittedFor_.y) return;
    fittedFor_ = screen;
    if (screen.x > screen.y) {
        camera->fieldOfView = builtFieldOfView_;
        Object().SetEulerAngles(builtAngles_);
        return;
    }
    // The width the built camera covers on the reference shape stays covered on narrower ones.
    float aspect = screen.x / screen.y;
    float referenceAspect = referenceResolution.x / referenceResolution.y;
    float halfTan = std::tan(builtFieldOfView_ * 0.5f * kDegToRad);
    halfTan *= std::max(1.0f, referenceAspect / aspect);
    camera->fieldOfView = 2.0f * std::atan(halfTan) * kRadToDeg;

    // Canvas units become pixels as the screens' canvas does on a window this shape.
    float pixelsPerUnit = aspect < referenceAspect ? screen.x / referenceResolution.x
                                                   : screen.y / referenceResolution.y;
    float fromTop = stageFromTop * pixelsPerUnit / screen.y;  // 0 top .. 1 bottom
    // The stage lies in the camera's upright plane, so its height on the screen follows from
    // the angle between the ray to it and the view axis.
    float aboveAxis = std::atan((1.0f - 2.0f * fromTop) * halfTan);
    Vec3 eye = camera->EyePosition();
    Vec3 toStage = stageCentre - eye;
    float below = std::atan2(-toStage.y, std::sqrt(toStage.x * toStage.x + toStage.z * toStage.z));
    Object().SetEulerAngles({(below + aboveAxis) * kRadToDeg, builtAngles_.y, builtAngles_.z});
}

}  // namespace lr
