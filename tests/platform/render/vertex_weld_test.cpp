#include "platform/render/vertex_weld.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/mesh_builder.h"

namespace lr {
namespace {

struct Corner {
    float position[3];
    float normal[3];
};

std::vector<uint8_t> Pack(const std::vector<Corner>& corners) {
    std::vector<uint8_t> bytes(corners.size() * sizeof(Corner));
    std::memcpy(bytes.data(), corners.data(), bytes.size());
    return bytes;
}

Corner At(const std::vector<uint8_t>& bytes, uint32_t i) {
    Corner c;
    std::memcpy(&c, bytes.data() + i * sizeof(Corner), sizeof c);
    return c;
}

TEST(VertexWeld, SharesOnlyCornersEqualInEveryByteAndKeepsEveryTriangle) {
    const Corner up0{{0, 0, 0}, {0, 1, 0}}, up1{{1, 0, 0}, {0, 1, 0}}, up2{{0, 0, 1}, {0, 1, 0}},
        side0{{0, 0, 0}, {1, 0, 0}}, up3{{1, 0, 1}, {0, 1, 0}};
    struct Case {
        const char* name;
        std::vector<Corner> corners;
        std::vector<uint32_t> indices;
        size_t kept;
    };
    const Case cases[] = {
        {"all different", {up0, up1, up2}, {0, 1, 2}, 3},
        // A quad made of two triangles of their own corners, as fans and caps are built.
        {"two triangles of a face", {up0, up1, up3, up0, up3, up2}, {0, 1, 2, 3, 4, 5}, 4},
        // The same place with another normal is another corner (a hard edge).
        {"same place, other face", {up0, up1, up2, side0}, {0, 1, 2, 3, 1, 2}, 4},
        {"index past the end", {up0, up1, up0}, {0, 1, 2, 0, 1, 7}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Pack(c.corners);
        std::vector<uint32_t> indices = c.indices;
        size_t kept = WeldVertices(bytes.data(), sizeof(Corner), c.corners.size(), indices);
        EXPECT_EQ(kept, c.kept);
        ASSERT_EQ(indices.size(), c.indices.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            if (c.indices[i] >= c.corners.size()) {
                EXPECT_EQ(indices[i], c.indices[i]);  // left for the caller to drop
                continue;
            }
            ASSERT_LT(indices[i], kept);
            Corner was = c.corners[c.indices[i]], now = At(bytes, indices[i]);
            EXPECT_EQ(std::memcmp(&was, &now, sizeof was), 0) << "index " << i;
        }
    }
}

TEST(VertexWeld, CylinderCapsShareTheirCentreAndRim) {
    MeshRef mesh = MakeCylinder(1.0f, 1.0f, 10, Axis::X);
    struct Plain {
        Vec3 position, normal;
        Vec2 uv;
        Color color;
    };
    std::vector<Plain> plain;
    for (size_t i = 0; i < mesh->positions.size(); ++i)
        plain.push_back({mesh->positions[i], mesh->normals[i], mesh->uvs[i], mesh->colors[i]});
    std::vector<uint8_t> bytes(plain.size() * sizeof(Plain));
    std::memcpy(bytes.data(), plain.data(), bytes.size());
    std::vector<uint32_t> indices = mesh->indices;
    size_t kept = WeldVertices(bytes.data(), sizeof(Plain), plain.size(), indices);
    // Sides: four corners a segment; each cap: its centre and one rim corner a segment (the
    // rim closes on a corner of its own, its angle a full turn on).
    EXPECT_EQ(plain.size(), 100u);
    EXPECT_EQ(kept, 40u + 2u * (1u + 11u));
}

}  // namespace
}  // namespace lr
