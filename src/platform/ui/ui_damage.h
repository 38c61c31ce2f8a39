#pragma once
// Where a frame's UI differs on screen from the last drawn one's: its triangles compared one
// by one with those the last drawn frame kept.

#include <cstdint>
#include <vector>

#include "platform/render/damage_region.h"
#include "platform/ui/ui_mesh.h"

namespace lr {

class GlyphAtlas;

/// The UI triangles of the last drawn frame, kept to compare the next frame's with. A triangle
/// draws the same pixels as before when its vertices and the way it is drawn (program, texture,
/// blending) are the same, and the triangles before and after it in the painter's order are the
/// same too: so the triangles both frames share at the start and at the end are left alone,
/// and in between each triangle that differs adds its old and its new bounding box (where the
/// counts in between differ, all of them do). Another glyph atlas changes the whole UI.
class UiDamage {
  public:
    /// Adds to `region` where `mesh` (drawn over the atlas `atlas`) differs from the last mesh
    /// given, and keeps this one. UI pixels run from the top-left; the region's from the
    /// bottom-left.
    void Find(const UiMesh& mesh, const GlyphAtlas& atlas, DamageRegion& region);
    /// Forgets the last frame: the next one changes the whole screen.
    void Forget() { known_ = false; }

  private:
    // How a batch's triangles are drawn (not where they are in the mesh).
    struct Look {
        const Texture* texture;
        uint64_t version;
        uint8_t fill, opaque, hasPixels, filter, wrap, mipmaps;
        bool operator==(const Look&) const = default;
    };
    struct Frame {
        std::vector<UiVertex> vertices;
        std::vector<Look> looks;
        std::vector<uint32_t> lookOf;  // per triangle, its batch's look
        size_t Triangles() const { return lookOf.size(); }
    };
    static void Describe(const UiMesh& mesh, Frame& out);
    static bool SameTriangle(const Frame& a, size_t i, const Frame& b, size_t j);
    static void AddTriangles(const Frame& frame, size_t first, size_t count, DamageRegion& region);

    bool known_ = false;
    int atlasSize_ = 0;
    uint64_t atlasGeneration_ = 0;
    Frame last_, now_;
};

}  // namespace lr
