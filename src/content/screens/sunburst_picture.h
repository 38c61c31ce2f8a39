#pragma once
// The sunburst behind a coin reward: rays around a warm glow, fading towards the edge.

#include "platform/image/image.h"

namespace lr {

/// A square `size` x `size` white sunburst on transparency (tinted by the image showing it):
/// `rays` wedges alternating with clear gaps around a soft central glow, all fading out towards
/// the rim so the picture has no visible edge when it spins.
Image PaintSunburst(int size, int rays);

}  // namespace lr
