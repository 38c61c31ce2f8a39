/*
 * Copies a camera's matrices, eye position and rotated axes into a plain value for the renderer.
 */
#include "platform/render/render_view.h"

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace lr {

RenderView RenderView::FromCamera(const Camera& camera) {
    RenderView v;
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix();
    // The view matrix applies first, then the projection, so the order matters.
    v.viewProjection = v.projection * v.view;
    const SceneObject& o = camera.Object();
    Quat q = o.Rotation();
    v.position = camera.EyePosition();
    v.forward = q * Vec3::Forward();
    v.right = q * Vec3::Right();
    v.up = q * Vec3::Up();
    return v;
}

}  // namespace lr
