#pragma once
// Pictures of the house ads: the game's cars and roads, painted for the ad cards and the clip.

#include "content/models/car_models.h"
#include "content/models/scenery_models.h"
#include "platform/image/image.h"

namespace lr {

/// A card picture, `width` x `height`: the highway running into the distance through
/// `environment`, under a sky, with a car of `paint` seen from behind on it.
Image PaintRoadCard(int width, int height, Environment environment, const CarPaint& paint);

/// A car of `paint` seen from above, nose up, `width` x `height` (for the rewarded clip).
Image PaintCarFromAbove(int width, int height, const CarPaint& paint);

}  // namespace lr
