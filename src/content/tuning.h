#pragma once
// Tuning of the gameplay scene: where things stand and the values set on the behaviours.
// Values not listed here keep the behaviours' own construction defaults.

#include "content/models/road_layout.h"
#include "platform/core/math.h"

namespace lr::tuning {

// --- Road streaming (GameManager) --------------------------------------------------------
/// Segments laid at the first frame after the scene's own: with the recycler 52 units behind
/// the car about 230 units of road lie ahead, beyond the fog's end.
inline constexpr int kFirstPathNumber = 6;
inline constexpr int kMinCarOnOnePath = 1;
/// At most three of the four lanes get a car, so every segment keeps a lane to pass through.
inline constexpr int kMaxCarOnOnePath = 3;
inline constexpr float kCarSpeed = 15.0f;
inline constexpr float kMinCarDistance = 50.0f;
inline constexpr int kEnvironmentSurvivingTime = 30;
inline constexpr float kGroundColorLerpTime = 2.0f;
inline constexpr float kCoinFrequency = 0.5f;
inline constexpr float kHealthFrequency = 0.15f;
inline constexpr float kReviveWaitTime = 4.0f;
/// A hit car flashes pale orange and ends up charred.
inline constexpr Color kCarFlashingColor{1.0f, 0.85f, 0.6f, 1.0f};
inline constexpr Color kCarBurningColor{0.16f, 0.14f, 0.13f, 1.0f};

// --- Traffic ---------------------------------------------------------------------------
inline constexpr float kTrafficMinDamage = 5.0f;
inline constexpr float kTrafficMaxDamage = 10.0f;
/// Masses set how far a hit throws a car (the throw scales with 1 / mass²): small cars fly,
/// buses and lorries barely move.
inline constexpr float kSmallCarMass = 1.5f;
inline constexpr float kMediumCarMass = 1.8f;
inline constexpr float kHeavyCarMass = 2.6f;
/// A hit car rises no faster than this (units per second): its arc tops out about 7 units up,
/// in the picture at any speed.
inline constexpr float kTrafficMaxThrowRise = 12.0f;

// --- Player car ------------------------------------------------------------------------
inline constexpr Vec3 kPlayerStart{0.0f, 0.0f, 12.0f};
inline constexpr float kPlayerMass = 1.6f;
inline constexpr float kMinMovingSpeed = 40.0f;
inline constexpr float kMaxMovingSpeed = 80.0f;
inline constexpr float kSpeedIncreasingAmount = 5.0f;
inline constexpr float kTurningSpeed = 40.0f;
inline constexpr int kSpeedSurvivingTime = 60;
inline constexpr int kLimitTurningAngle = 25;

// --- Camera and recycler -----------------------------------------------------------------
/// The follow camera sits behind and above the car, looking down the road.
/// High and far enough that on a portrait screen the whole width of the road, wall to wall, is
/// in view at the car's distance (the camera never follows the car sideways).
inline constexpr Vec3 kCameraOffset{0.0f, 10.0f, -14.5f};
inline constexpr float kCameraPitch = 20.0f;
inline constexpr float kCameraFieldOfView = 72.0f;
/// Kept in view at the car's depth on every screen shape: the guard rails and a little beyond.
inline constexpr float kCameraFrameHalfWidth = road_layout::kRailX + 0.8f;
/// At the fog's end: beyond it everything is the fog's colour, which the sky repeats.
inline constexpr float kCameraFarClip = 190.0f;
/// The follow lags the car by about speed × smoothTime: a tight follow keeps the car low on the
/// screen at every speed (2.4 units behind at 40 units/s, 4.8 at 80).
inline constexpr float kCameraSmoothTime = 0.06f;
/// The recycler trails the car by a segment length plus the camera's distance (which grows by
/// the follow's lag, about 5 units at top speed) plus a margin, so a segment is retired
/// only once it lies wholly behind the camera.
inline constexpr float kRecyclerDistance = road_layout::kSegmentLength + 35.0f;
/// Full size of the recycler's trigger: wide enough for the ground pieces, tall enough for
/// thrown cars.
inline constexpr Vec3 kRecyclerSize{170.0f, 30.0f, 2.0f};

// --- Atmosphere --------------------------------------------------------------------------
inline constexpr float kFogStart = 70.0f;
inline constexpr float kFogEnd = 190.0f;
/// Ground pieces whose nearest point lies this far ahead of the camera draw their props with
/// less detail: a third of the way into the fog, where the small parts are a pixel or two.
inline constexpr float kPropFarDistance = 110.0f;
/// Traffic cars this far ahead of the camera draw with plainer wheels (CarDetail::Far): there
/// a car's tyre is about 11 pixels across on a 720x1280 screen, and a six-sided one lies
/// within a pixel of a round one.
inline constexpr float kCarFarDistance = 60.0f;

// --- Services ----------------------------------------------------------------------------
/// Coins of a fresh install: enough to look around the shop, not to buy.
inline constexpr int kInitialCoins = 50;
/// Rows the leaderboard screen shows at most (-1 = the whole board).
inline constexpr int kLeaderboardMaxUser = 100;

}  // namespace lr::tuning
