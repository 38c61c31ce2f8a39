#pragma once
// The cars of the game: the player's catalogue (names, prices, the free starter car) and the
// looks of the traffic.

#include <span>
#include <string_view>

#include "content/models/car_models.h"

namespace lr {

/// One car of the player's catalogue, in display order.
struct CatalogueCar {
    std::string_view name;  ///< shown on the carousel; upper-cased it is the car's unlock key
    int price;              ///< coins
    bool isFree;
    CarShape shape;
    CarPaint paint;
};

/// The player's cars. The first one is the only free car (the one a fresh install drives).
std::span<const CatalogueCar> PlayerCatalogue();

/// One traffic car look.
struct TrafficCar {
    std::string_view name;
    CarShape shape;
    CarPaint paint;
};

/// The traffic cars, from which the game picks at random.
std::span<const TrafficCar> TrafficCars();

}  // namespace lr
