#pragma once
// Road pieces of one segment, in segment-local coordinates (see road_layout.h): the surface
// (asphalt with its worn tyre tracks, shoulders, kerbs), the painted markings and the guard
// rail. Each is one mesh with vertex colours, shared by every segment.

#include "platform/render/mesh.h"

namespace lr {

/// Asphalt with two darker tyre-worn tracks in each lane, shoulders and concrete kerbs; z from
/// 0 to the segment length, driving surface at y = 0. Its bounds are the road's size.
MeshRef BuildRoadSurfaceMesh();

/// The painted markings of a segment (dashed lane dividers, solid edge lines), a little above
/// the asphalt, in the frame of the first lane's anchor (the leftmost lane's centre, halfway
/// along the segment): z from -half to +half a segment length.
MeshRef BuildLaneMarkingsMesh();

/// A steel guard rail the length of a segment, centred on x = 0 of its object (posts with a
/// beam on both faces and red reflectors), standing on the kerb top.
MeshRef BuildGuardRailMesh();

/// The street lamp's pole, arm and housing, for the lamp laid beside the left (`left`) or right
/// ground piece: local to the lamp's own position, which the game puts one step outside its
/// ground piece, so the pole stands just outside the kerb with the arm reaching over the road.
MeshRef BuildLampPostMesh(bool left);

/// The lamp's glowing light panel, drawn with an emissive material (same frame as the post).
MeshRef BuildLampHeadMesh(bool left);

/// Lamp-local centre of the pole (for the lamp's collision volume).
Vec3 LampPoleCenter(bool left);
/// Lamp-local ends of the arm from the top of the pole to a little short of the housing.
void LampArm(bool left, Vec3& poleEnd, Vec3& housingEnd);
/// Height of the lamp pole.
inline constexpr float kLampHeight = 7.2f;

}  // namespace lr
