/*
 * Tests whether a position has been passed by the main camera, by depth before its eye or by road
 * distance behind the followed car.
 */
#include "road/camera_clearance.h"

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "road/camera_controller.h"

namespace lr {

bool NearTheLens(Scene& scene, Vec3 position) {
    Camera* camera = Camera::Main(scene);
    if (!camera) return false;
    Vec3 forward = camera->Object().Rotation() * Vec3::Forward();
    // The projection on the view axis is negative behind the eye, so such points count as near
    // too.
    return Dot(position - camera->EyePosition(), forward) < kLensClearance;
}

bool BehindTheFollowedCar(Scene& scene, Vec3 position, float margin) {
    Camera* camera = Camera::Main(scene);
    CameraController* follow = camera ? camera->Object().GetComponent<CameraController>() : nullptr;
    if (!follow) return false;
    const float carZ = camera->Object().Position().z + follow->originalZDistance;
    return position.z < carZ - margin;
}

}  // namespace lr
