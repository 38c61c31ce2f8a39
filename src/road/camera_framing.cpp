#include "road/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"

namespace lr {

float CameraFraming::DollyFor(Vec3 local, float frameHalfWidth, float carRearDistance,
                              float screenMargin, float fieldOfView, float aspect) {
    float tanV = std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
    float tanH = tanV * std::max(aspect, 1e-3f);
    float keep = 1.0f - 2.0f * screenMargin;
    // A point at lateral distance x and depth z is inside when |x| <= keep * tan * (z + dolly).
    float dolly = 0;
    float lateral = std::fabs(local.x) + frameHalfWidth;
    dolly = std::max(dolly, lateral / (keep * tanH) - local.z);
    // The car's rear: below the view axis, it must stay above the bottom edge.
    float rearDepth = local.z - carRearDistance;
    if (local.y < 0) dolly = std::max(dolly, -local.y / (keep * tanV) - rearDepth);
    return dolly;
}

void CameraFraming::Start() {
    if (PlayerController* player = PlayerController::Instance.Get())
        carOffset = player->Object().Position() - Object().Position();
}

void CameraFraming::Update() {
    Camera* camera = Object().GetComponent<Camera>();
    if (!camera) return;
    // The car's offset in the camera's axes; the road's centre line lies below the camera.
    Vec3 local = Object().Rotation().Inverse() * carOffset;
    float dolly = DollyFor(local, frameHalfWidth, carRearDistance, screenMargin,
                           camera->fieldOfView, camera->Aspect());
    camera->lensOffset = {0, 0, -dolly};
}

}  // namespace lr
