/*
 * Each frame the lamp's renderers are boxed in screen pixels and tested against the menu elements
 * shown. The strongest overlapping element sets how far the lamp fades, and the resulting opacity
 * is pushed to the materials only when it changes. The renderer list gathered at Awake serves both
 * the test and the drawing, so a lamp's parts fade together.
 */
#include "road/lamp_fader.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "screens/scenery_clearance.h"

namespace lr {
namespace {

// Under this opacity a lamp is not drawn at all: the last steps of a fade show nothing.
constexpr float kGone = 0.02f;

}  // namespace

std::optional<Rect> LampFader::ScreenBox(const Camera& camera, const Bounds& bounds) {
    Vec2 screen = camera.GetEngine().ScreenSize();
    Rect box{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    int behind = 0;
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the corner's sides: i = 5 gives +x, -y, +z.
        Vec3 corner = bounds.center + Vec3{i & 1 ? bounds.extents.x : -bounds.extents.x,
                                           i & 2 ? bounds.extents.y : -bounds.extents.y,
                                           i & 4 ? bounds.extents.z : -bounds.extents.z};
        Vec3 v = camera.WorldToViewportPoint(corner);
        // A corner at or before the near plane has no usable projection, so it is counted instead
        // of widening the box.
        if (v.z <= camera.nearClip) {
            ++behind;
            continue;
        }
        // Viewport y grows upward and pixel y downward: 0.25 on a screen 800 high becomes 600.
        Vec2 p{v.x * screen.x, (1.0f - v.y) * screen.y};
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    if (behind == 8) return std::nullopt;
    if (behind > 0) return Rect{{0, 0}, screen};
    return box;
}

void LampFader::Awake() {
    // A clone copies its original's list: this lamp fades its own renderers.
    parts_.clear();
    std::vector<Renderer*> renderers;
    Object().GetComponentsInChildren(renderers, true);
    // Renderers without a material are left out because Apply reads the alpha of the shared one.
    for (Renderer* r : renderers)
        if (r->SharedMaterial()) parts_.push_back({r, r->SharedMaterial()});
}

void LampFader::OnEnable() {
    // Laid behind a shown menu, the lamp never shows; elsewhere it starts whole.
    opacity_ = 1;
    // With no time passed the lamp can only be hidden here, not faded back in.
    Fade(0);
}

void LampFader::OnDisable() {
    opacity_ = 1;
    Apply(1);
}

float LampFader::Cover() const {
    Scene& scene = GetScene();
    const SceneryClearance::Frame& shown = SceneryClearance::ShownIn(scene, Time().frameCount);
    Camera* camera = Camera::Main(scene);
    if (shown.elements.empty() || !camera) return 0;
    float cover = 0;
    for (const Part& part : parts_) {
        Renderer* r = part.renderer.Get();
        if (!r) continue;
        std::optional<Rect> box = ScreenBox(*camera, r->WorldBounds());
        if (!box) continue;
        for (const SceneryClearance::Shown& element : shown.elements)
            if (Overlap(*box, element.box)) cover = std::max(cover, element.alpha);
    }
    return cover;
}

void LampFader::Fade(float deltaTime) {
    float cover = Cover();
    if (cover > 0) {
        // Taking the minimum keeps the lamp from returning while an element fades out: at cover
        // 0.7 opacity drops to 0.3, and a later cover of 0.2 leaves it there.
        opacity_ = std::min(opacity_, 1.0f - cover);
    } else if (opacity_ < 1) {
        GameManager* game = GameManager::Instance.Get();
        bool runGoesOn = !game || game->GameState() == GameState::Playing;
        bool menuShown = SceneryClearance::ShownIn(GetScene(), Time().frameCount).menuShown;
        if (runGoesOn && !menuShown)
            opacity_ = std::min(1.0f, opacity_ + deltaTime / std::max(returnSeconds, 1e-3f));
    }
    if (opacity_ < kGone) opacity_ = 0;
    Apply(opacity_);
}

void LampFader::Apply(float opacity) {
    if (opacity == applied_) return;
    applied_ = opacity;
    for (const Part& part : parts_) {
        Renderer* r = part.renderer.Get();
        if (!r) continue;
        r->SetEnabled(opacity > 0);
        if (opacity >= 1 || opacity <= 0) {
            // Whole again, it is drawn with the other lamps in one instanced call.
            if (r->SharedMaterial() != part.shared) r->SetSharedMaterial(part.shared);
            continue;
        }
        // Fading writes to the renderer's own material, so other lamps sharing the original keep
        // their look. Alpha is worked out from the shared material each time and does not
        // compound: 0.8 at opacity 0.5 gives 0.4.
        Material& own = r->GetMaterial();
        own.blend = BlendMode::Alpha;
        own.color.a = part.shared->color.a * opacity;
    }
}

}  // namespace lr
