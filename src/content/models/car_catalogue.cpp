/*
 * Holds the car tables as compile-time constants and hands them out as read-only views, so nothing
 * is built or copied at run time. Row order carries meaning: the first player row is the starter,
 * and the traffic meshes are stored in the order of the traffic rows.
 */
#include "content/models/car_catalogue.h"

#include <array>

#include "content/models/palette.h"

namespace lr {
namespace {

// The accent of the rows that don't name their own. On sedans, hatchbacks, sports cars and pickups
// it colours the bumpers.
constexpr Color kTrim = Color::Hex(0x3a3f45);

// Prices rise from row to row. The array size is part of the type: a row removed without lowering
// it leaves a blank car at the end.
constexpr std::array<CatalogueCar, 8> kPlayerCars{{
    {"Rookie",
     0,
     true,
     CarShape::Sports,
     {Color::Hex(0xe63b2e), kTrim, Color::Hex(0xfafafa), false}},
    {"Blaze",
     250,
     false,
     CarShape::Hatchback,
     {Color::Hex(0xff8a1f), kTrim, Color::Hex(0x2b2b2b), true}},
    {"Comet",
     500,
     false,
     CarShape::Sedan,
     {Color::Hex(0x37a7f0), kTrim, Color::Hex(0xffffff), false}},
    {"Viper",
     1000,
     false,
     CarShape::Sports,
     {Color::Hex(0x35c46a), kTrim, Color::Hex(0x1c1f22), true}},
    {"Ranger",
     1800,
     false,
     CarShape::Pickup,
     {Color::Hex(0x2ab3a6), kTrim, Color::Hex(0xf5d547), false}},
    {"Thunder",
     3000,
     false,
     CarShape::Sports,
     {Color::Hex(0xffd21f), kTrim, Color::Hex(0x1c1f22), true}},
    {"Phantom",
     5000,
     false,
     CarShape::Sports,
     {Color::Hex(0x2b2d3a), kTrim, Color::Hex(0xa64dff), true}},
    {"Titan",
     8000,
     false,
     CarShape::Suv,
     {Color::Hex(0xf2f2f2), Color::Hex(0x1c1f22), Color::Hex(0xd4a017), false}},
}};

// These paints give only body and accent; the other fields keep their defaults. Each row costs two
// meshes, near and far, even where the shape repeats.
constexpr std::array<TrafficCar, 12> kTraffic{{
    {"sedan_white", CarShape::Sedan, {Color::Hex(0xf1f3f5), kTrim}},
    {"sedan_red", CarShape::Sedan, {Color::Hex(0xc8322b), kTrim}},
    {"sedan_silver", CarShape::Sedan, {Color::Hex(0xaeb6bf), kTrim}},
    {"hatch_yellow", CarShape::Hatchback, {Color::Hex(0xf7c531), kTrim}},
    {"hatch_green", CarShape::Hatchback, {Color::Hex(0x7dc242), kTrim}},
    {"van_white", CarShape::Van, {Color::Hex(0xf5f5f2), Color::Hex(0x2f7fd6)}},
    {"van_blue", CarShape::Van, {Color::Hex(0x2f6fc4), Color::Hex(0xf5f5f2)}},
    {"pickup_orange", CarShape::Pickup, {Color::Hex(0xe8702a), kTrim}},
    {"suv_black", CarShape::Suv, {Color::Hex(0x30343a), Color::Hex(0x1c1f22)}},
    {"suv_teal", CarShape::Suv, {Color::Hex(0x1f9c95), Color::Hex(0x1c1f22)}},
    {"bus_yellow", CarShape::Bus, {Color::Hex(0xf6b91a), Color::Hex(0x2b2b2b)}},
    {"truck_red", CarShape::Truck, {Color::Hex(0xf4f4f1), Color::Hex(0xd2352b)}},
}};

}  // namespace

// The view points at static storage, so callers may keep it.
std::span<const CatalogueCar> PlayerCatalogue() {
    return kPlayerCars;
}

std::span<const TrafficCar> TrafficCars() {
    return kTraffic;
}

}  // namespace lr
