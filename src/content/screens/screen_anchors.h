#pragma once
// The points of a parent element that the screens anchor their elements to, as fractions of the
// parent's size from its bottom-left corner.

#include "platform/core/math.h"

namespace lr::screen_anchors {

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};

}  // namespace lr::screen_anchors
