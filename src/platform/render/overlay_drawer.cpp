/*
 * Fallbacks for overlays that cannot tell what changed: the frame is drawn, with the whole screen
 * damaged.
 */
#include "platform/render/overlay_drawer.h"

#include "platform/render/damage_region.h"
#include "platform/render/frame_signature.h"

namespace lr {

void OverlayDrawer::BuildOverlay(Engine&, int, int, FrameSignature& signature) {
    signature.ForceDraw();
}

void OverlayDrawer::AddDamage(DamageRegion& region) {
    region.AddWhole();
}

}  // namespace lr
