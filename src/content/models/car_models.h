#pragma once
// Low-poly car bodies for traffic and the player's catalogue: one mesh each, vertex-coloured
// (paint, glass, tyres, lights), origin on the ground under the car's centre, nose along +Z.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace lr {

/// The body styles.
enum class CarShape : uint8_t { Sedan, Hatchback, Van, Pickup, Bus, Truck, Sports, Suv };

/// How a car is painted and dressed.
struct CarPaint {
    Color body = Color::White();
    /// Second colour: roof on some shapes, trailer stripe, bus band, bumper trim.
    Color accent = Color::Hex(0x3a3f45);
    /// Racing stripes over bonnet, roof and boot when alpha > 0.
    Color stripe = Color::Clear();
    bool spoiler = false;
};

/// A built car: its mesh and where its rear tyres touch the ground (skid-trail anchors).
struct CarModel {
    MeshRef mesh;
    Vec3 leftTrail;
    Vec3 rightTrail;
    /// Overall size (width, height, length).
    Vec3 size;
};

/// How much detail a car mesh carries. Far: the same car, its bounds unchanged, for cars
/// seen from far away: wheels of fewer sides and hubs that are only their outer faces.
enum class CarDetail : uint8_t { Near, Far };

/// Builds the car of `shape` in `paint`; `name` names the mesh.
CarModel BuildCarModel(CarShape shape, const CarPaint& paint, const char* name,
                       CarDetail detail = CarDetail::Near);

/// A readable name of the body style ("sedan", ...).
const char* CarShapeName(CarShape shape);

}  // namespace lr
