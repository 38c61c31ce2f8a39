#pragma once

#include "platform/core/math.h"
#include "platform/render/dynamic_drawable.h"

namespace lr {

class Camera;

/// The camera of one frame as the renderer sees it.
struct RenderView {
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 position;
    Vec3 forward;
    Vec3 right;
    Vec3 up;

    /// The view of `camera` this frame (aspect from the engine's screen size). No GL needed.
    static RenderView FromCamera(const Camera& camera);
    /// The part dynamic drawables see.
    CameraView ToCameraView() const { return {position, right, up, forward, viewProjection}; }
};

}  // namespace lr
