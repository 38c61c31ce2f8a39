#pragma once
// The measurements every road piece is built to. A segment runs along +Z from its origin
// (z = 0) to z = kSegmentLength; the road is centred on x = 0.

namespace lr::road_layout {

inline constexpr float kSegmentLength = 40.0f;
inline constexpr int kLaneCount = 4;
inline constexpr float kLaneWidth = 3.5f;
/// Half the width of the driving lanes together (the outer lane boundaries).
inline constexpr float kLanesHalfWidth = kLaneCount * kLaneWidth * 0.5f;
/// Asphalt beyond the outer lane boundary on each side.
inline constexpr float kShoulderWidth = 1.0f;
/// Half width of the asphalt.
inline constexpr float kAsphaltHalfWidth = kLanesHalfWidth + kShoulderWidth;
/// Concrete kerb outside the asphalt, on which the guard rails stand.
inline constexpr float kKerbWidth = 0.8f;
inline constexpr float kKerbHeight = 0.22f;
/// Half width of the road surface model (asphalt plus kerbs): its bounds give the road size.
inline constexpr float kRoadHalfWidth = kAsphaltHalfWidth + kKerbWidth;
/// Lateral distance from a segment to each of its ground pieces (the game lays ground pieces
/// at 2.5 road widths from the segment).
inline constexpr float kGroundOffset = 2.5f * (2.0f * kRoadHalfWidth);
/// A ground piece reaches from the kerb's outer edge outwards, symmetric about its centre.
inline constexpr float kGroundWidth = 2.0f * (kGroundOffset - kRoadHalfWidth);
/// Centre line of the guard rails.
inline constexpr float kRailX = kAsphaltHalfWidth + kKerbWidth * 0.5f;
/// Height of the dashed markings and lines above the asphalt (clear of depth fighting).
inline constexpr float kMarkingLift = 0.03f;
/// Extra step a lamp is set out from its ground piece (the game adds one unit).
inline constexpr float kLampStep = 1.0f;
/// World distance of a lamp post from the road centre.
inline constexpr float kLampPostX = kRoadHalfWidth + 0.7f;

/// X of lane `i` (0 = leftmost) at its centre.
constexpr float LaneCenterX(int i) {
    return -kLanesHalfWidth + kLaneWidth * (static_cast<float>(i) + 0.5f);
}

}  // namespace lr::road_layout
