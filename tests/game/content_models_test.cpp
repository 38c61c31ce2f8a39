// The content's models and catalogue: the player's cars, the traffic, the roadside props and
// the lamps, checked against the road they are placed beside.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/models/car_catalogue.h"
#include "content/models/palette.h"
#include "content/models/road_layout.h"
#include "content/models/road_models.h"
#include "content/models/scenery_models.h"
#include "services/character_info.h"

namespace lr {
namespace {

using namespace road_layout;

TEST(ContentCatalogue, SixOrMoreCarsWithDistinctNamesAndTheFirstOneFree) {
    auto cars = PlayerCatalogue();
    ASSERT_GE(cars.size(), 6u);
    EXPECT_TRUE(cars.front().isFree) << "a fresh install drives the first car";
    // Names become preference keys when upper-cased: distinct, and clear of the game's keys.
    const std::set<std::string> gameKeys = {"BESTSCORE",
                                            "TARNBY_COINS",
                                            "MUTEPREFERENCE",
                                            "MUSICPREFERENCE",
                                            "TARNBYGAMES_DAILY_REWARD_TIME",
                                            "TARNBY_CURRENT_CHARACTER",
                                            "HEALTH_LEVEL_KEY",
                                            "HEALING_LEVEL_KEY",
                                            "QUARLE_SAVED_USERNAME"};
    std::set<std::string> keys;
    int free = 0;
    for (const CatalogueCar& car : cars) {
        SCOPED_TRACE(std::string(car.name));
        std::string key = CharacterInfo::ToUpper(std::string(car.name));
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(keys.insert(key).second) << "duplicate name";
        EXPECT_EQ(gameKeys.count(key), 0u);
        free += car.isFree ? 1 : 0;
        if (!car.isFree) {
            EXPECT_GT(car.price, 0);
        }
    }
    EXPECT_EQ(free, 1);
}

TEST(ContentCatalogue, CarsAreCompleteModelsOfVariedShapes) {
    std::set<CarShape> trafficShapes;
    for (const TrafficCar& car : TrafficCars()) trafficShapes.insert(car.shape);
    EXPECT_GE(trafficShapes.size(), 5u);

    auto check = [](CarShape shape, const CarPaint& paint, const std::string& name) {
        SCOPED_TRACE(name);
        CarModel m = BuildCarModel(shape, paint, name.c_str());
        ASSERT_TRUE(m.mesh);
        Bounds b = m.mesh->LocalBounds();
        // Stands on the ground, nose along +Z, fits a 3.5 lane.
        EXPECT_NEAR(b.center.y - b.extents.y, 0.0f, 0.02f);
        EXPECT_GT(b.Size().z, b.Size().x);
        EXPECT_LT(b.Size().x, kLaneWidth - 0.8f);
        // Trail anchors under the rear tyres, one each side.
        EXPECT_LT(m.leftTrail.x, 0.0f);
        EXPECT_GT(m.rightTrail.x, 0.0f);
        EXPECT_LT(m.leftTrail.z, 0.0f);
        EXPECT_EQ(m.mesh->colors.size(), m.mesh->positions.size());
    };
    for (const TrafficCar& car : TrafficCars()) check(car.shape, car.paint, std::string(car.name));
    for (const CatalogueCar& car : PlayerCatalogue())
        check(car.shape, car.paint, std::string(car.name));
}

// Traffic seen from afar: the same car in the same box, with plainer wheels whose hubs still
// face out of the car (a hub facing in would be culled, leaving a bare tyre).
TEST(ContentCatalogue, FarTrafficCarsKeepTheirBoxForFarFewerTriangles) {
    auto sameColor = [](Color a, Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 1e-3f;
    };
    for (const TrafficCar& car : TrafficCars()) {
        SCOPED_TRACE(std::string(car.name));
        CarModel near = BuildCarModel(car.shape, car.paint, "near");
        CarModel far = BuildCarModel(car.shape, car.paint, "far", CarDetail::Far);
        Bounds nb = near.mesh->LocalBounds(), fb = far.mesh->LocalBounds();
        EXPECT_LT((fb.Min() - nb.Min()).Length(), 1e-3f);
        EXPECT_LT((fb.Max() - nb.Max()).Length(), 1e-3f);
        EXPECT_LT(far.mesh->TriangleCount(), near.mesh->TriangleCount() * 3 / 4);
        EXPECT_EQ(far.leftTrail, near.leftTrail);
        int hubs = 0;
        const Mesh& m = *far.mesh;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (!sameColor(m.colors[a], palette::kHub)) continue;
            ++hubs;
            Vec3 facing = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            EXPECT_GT(facing.x * m.positions[a].x, 0.0f) << "a hub faces into the car";
        }
        EXPECT_GT(hubs, 0);
    }
}

TEST(ContentScenery, PropsStayOnTheirGroundPieceAndOffTheRoad) {
    const float inner = kGroundWidth * 0.5f;  // the kerb's outer edge, in piece-local x
    for (int e = 0; e < kEnvironmentCount; ++e)
        for (RoadSide side : {RoadSide::Left, RoadSide::Right})
            for (int v = 0; v < kGroundVariants; ++v) {
                auto environment = static_cast<Environment>(e);
                SCOPED_TRACE(std::string(EnvironmentName(environment)) +
                             (side == RoadSide::Left ? " left " : " right ") + std::to_string(v));
                MeshRef props = BuildGroundPropsMesh(environment, side, v);
                MeshRef far = BuildGroundPropsMesh(environment, side, v, PropDetail::Far);
                ASSERT_TRUE(props && far);
                EXPECT_GT(props->TriangleCount(), 100u);
                Bounds b = props->LocalBounds();
                float towardRoad =
                    side == RoadSide::Left ? b.center.x + b.extents.x : -(b.center.x - b.extents.x);
                EXPECT_LT(towardRoad, inner - 0.5f);
                EXPECT_GE(b.center.y - b.extents.y, -0.1f);
                // The far version: the same props in the same places, for less.
                EXPECT_LT(far->TriangleCount(), props->TriangleCount() * 4 / 5);
                Bounds fb = far->LocalBounds();
                EXPECT_LT((fb.Min() - b.Min()).Length(), 1.0f);
                EXPECT_LT((fb.Max() - b.Max()).Length(), 1.0f);
            }
}

// Upward faces of `mesh` at height `y` over the point (x, z).
int FacesOver(const Mesh& mesh, float x, float z, float y) {
    int n = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
             c = mesh.positions[mesh.indices[i + 2]];
        if (std::fabs(a.y - y) > 1e-3f || std::fabs(b.y - y) > 1e-3f || std::fabs(c.y - y) > 1e-3f)
            continue;
        auto side = [&](Vec3 p, Vec3 q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) ++n;
    }
    return n;
}

TEST(ContentRoad, AsphaltCoversTheRoadOnceWithTheTracksWornIn) {
    MeshRef road = BuildRoadSurfaceMesh();
    MeshRef markings = BuildLaneMarkingsMesh();
    // Every point of the asphalt is drawn by exactly one face: no strip laid over it, no gap.
    for (float x = -kAsphaltHalfWidth + 0.013f; x < kAsphaltHalfWidth; x += 0.097f)
        for (float z : {0.31f, 13.7f, 27.9f, 39.6f}) {
            ASSERT_EQ(FacesOver(*road, x, z, 0), 1) << x << ", " << z;
        }
    // Where a track starts, the asphalt and the track each have a corner of their own: the
    // same shading, the track in the worn colour, so its edge is sharp.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        float edge = LaneCenterX(lane) - 0.85f - 0.275f;
        std::vector<float> reds;
        for (size_t i = 0; i < road->positions.size(); ++i) {
            Vec3 p = road->positions[i];
            if (std::fabs(p.x - edge) < 1e-4f && p.y == 0 && p.z == 0)
                reds.push_back(road->colors[i].r);
        }
        ASSERT_EQ(reds.size(), 2u) << lane;
        float worn = std::min(reds[0], reds[1]) / std::max(reds[0], reds[1]);
        EXPECT_NEAR(worn, palette::kAsphaltWorn.r / palette::kAsphalt.r, 0.01f) << lane;
    }
    // The markings lie just above it, a segment long, about the first lane's anchor.
    Bounds m = markings->LocalBounds();
    EXPECT_NEAR(m.Size().z, kSegmentLength, 1e-3f);
    EXPECT_NEAR(m.center.z, 0, 1e-3f);
    EXPECT_NEAR(m.center.y, kMarkingLift, 1e-3f);
    EXPECT_NEAR(m.center.x + LaneCenterX(0), 0, 0.1f) << "centred on the road";
}

TEST(ContentScenery, LampsStandBesideTheRoadAndLightIt) {
    // The game puts a lamp one step outside its ground piece.
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        float lampX = (left ? -1.0f : 1.0f) * (kGroundOffset + kLampStep);
        Bounds pole = BuildLampPostMesh(left)->LocalBounds();
        Bounds head = BuildLampHeadMesh(left)->LocalBounds();
        float poleX = lampX + LampPoleCenter(left).x;
        EXPECT_GT(std::fabs(poleX), kRoadHalfWidth) << "the pole stands off the road";
        EXPECT_LT(std::fabs(poleX), kRoadHalfWidth + 2.0f);
        EXPECT_LT(std::fabs(lampX + head.center.x), kAsphaltHalfWidth) << "the light hangs over it";
        EXPECT_GT(head.center.y, 5.0f);
        EXPECT_GT(pole.Size().y, 6.0f);
    }
}

}  // namespace
}  // namespace lr
