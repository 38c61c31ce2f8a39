#pragma once
// The two pickups that float above the lanes: a gold coin with a raised dollar sign (money
// pack) and a white first-aid kit with red crosses (health pack). Each is one mesh centred on
// its object, which the game places one unit above the lane.

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace lr {

/// The money pack: a thick gold coin standing upright, "$" embossed on both faces.
MeshRef BuildMoneyPackMesh();
/// The health pack: a white case with a handle and a red cross on every side.
MeshRef BuildHealthPackMesh();

/// Full size of the pickups' trigger boxes (centred on the object).
inline constexpr Vec3 kMoneyPackBox{1.6f, 1.6f, 1.6f};
inline constexpr Vec3 kHealthPackBox{1.6f, 1.6f, 1.6f};

}  // namespace lr
