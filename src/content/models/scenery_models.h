#pragma once
// Ground pieces beside the road: a flat ground plane (drawn with the game's shared ground
// material, whose colour the environment blends) and, per environment and side, a few
// variants of roadside props merged into one vertex-coloured mesh each.

#include <vector>

#include "platform/render/mesh.h"

namespace lr {

/// The roadside environments, in the order the game rotates through them.
enum class Environment : uint8_t { Meadow, Desert, Snow, Autumn };
/// Number of environments.
inline constexpr int kEnvironmentCount = 4;

/// Which side of the road a ground piece lies on.
enum class RoadSide : uint8_t { Left, Right };

/// The ground plane of one piece: kGroundWidth by a segment length, local x centred on the
/// piece, z from 0 to the segment length, top just below the road. White vertex colours, UVs
/// tiled for a ground noise texture.
MeshRef BuildGroundPlaneMesh();

/// Prop variants per environment and side.
inline constexpr int kGroundVariants = 2;

/// How much detail a props mesh carries. Far: the same props in the same places for pieces
/// seen from far away, without the small parts (flowers, trims, second bush lobes, every
/// other fence post) and with fewer sides on round shapes.
enum class PropDetail : uint8_t { Near, Far };

/// The props of ground piece `variant` (0..kGroundVariants-1) of `environment` on `side`, in
/// the piece's local frame (the piece sits kGroundOffset from the road centre). Deterministic.
MeshRef BuildGroundPropsMesh(Environment environment, RoadSide side, int variant,
                             PropDetail detail = PropDetail::Near);

/// The ground colour of an environment (the shared ground material's colour there).
Color GroundColor(Environment environment);

/// A readable name for logs and tests ("meadow", ...).
const char* EnvironmentName(Environment environment);

}  // namespace lr
