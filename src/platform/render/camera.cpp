/*
 * Turns a camera's pose and lens settings into view and projection matrices, and converts points
 * between world, viewport and screen. Enabled cameras register in a list held by their scene,
 * which Main searches. Matrices are computed anew on each call, so changed fields take effect at
 * once.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace lr {

Camera* Camera::Main(Scene& scene) {
    const auto& cameras = scene.Extension<LiveList<Camera>>().Items();
    for (Camera* c : cameras)
        if (c->Object().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::Aspect() const {
    Vec2 size = GetEngine().ScreenSize();
    // A screen without size counts as square, which keeps the projection free of a division by
    // zero.
    return size.x > 0 && size.y > 0 ? size.x / size.y : 1.0f;
}

Vec3 Camera::EyePosition() const {
    const SceneObject& o = Object();
    return o.Position() + o.Rotation() * lensOffset;
}

Mat4 Camera::ViewMatrix() const {
    // The world is left-handed (+Z forward); GL's view space looks down -Z, so flip Z.
    const SceneObject& o = Object();
    // The rightmost matrix acts first: move the eye to the origin, then undo the rotation. The
    // object's scale is left out.
    Mat4 toLocal = Mat4::Rotation(o.Rotation().Inverse()) * Mat4::Translation(-EyePosition());
    return Mat4::Scaling({1, 1, -1}) * toLocal;
}

Mat4 Camera::ProjectionMatrix() const {
    float nearZ = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, as equal planes would divide by zero: near 0.3 and far 0.2 give far
    // 0.3003.
    float farZ = std::max(farClip, nearZ * 1.001f);
    return Mat4::Perspective(Clamp(fieldOfView, 1.0f, 179.0f), Aspect(), nearZ, farZ);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = (ProjectionMatrix() * ViewMatrix()).Transform(Vec4(world, 1.0f));
    // clip.w is the distance along the view direction; keep its sign for points behind.
    float w = std::fabs(clip.w) < 1e-6f ? std::copysign(1e-6f, clip.w) : clip.w;
    // Maps -1..1 to 0..1: clip x 2 with w 4 gives 0.75.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, clip.w};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    Vec2 size = GetEngine().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return {};
    // On an 800 x 600 screen, pixel (200, 150) becomes (0.25, 0.75).
    return {screen.x / size.x, 1.0f - screen.y / size.y};
}

// Drops the depth, so a caller that must tell points behind the camera needs WorldToViewportPoint.
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Vec2 size = GetEngine().ScreenSize();
    return {v.x * size.x, (1.0f - v.y) * size.y};
}

void Camera::OnEnable() {
    GetScene().Extension<LiveList<Camera>>().Add(this);
}
void Camera::OnDisable() {
    GetScene().Extension<LiveList<Camera>>().Remove(this);
}

}  // namespace lr
