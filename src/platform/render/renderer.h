#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/frustum.h"
#include "platform/render/material.h"

namespace lr {

/// Draws its object's MeshHolder mesh with a material. Opaque renderers that share a mesh and
/// a material are drawn in one instanced call.
class Renderer final : public ComponentOf<Renderer> {
  public:
    Renderer() = default;
    explicit Renderer(MaterialRef material) : material_(std::move(material)) {}
    Renderer(const Renderer& o)
        : ComponentOf(o),
          castShadow(o.castShadow),
          material_(o.material_),
          ownsCopy_(false),
          cullLine_(o.cullLine_) {}

    /// The material as shared with other renderers (changing it changes them all).
    const MaterialRef& SharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialRef m) {
        material_ = std::move(m);
        ownsCopy_ = false;
    }
    /// This renderer's own material: copied from the shared one on first call, then kept.
    /// Changing it changes this renderer only. Clones of the object share their original's
    /// material again until they ask for their own.
    Material& GetMaterial();
    /// World-space bounding box of the mesh at the object's current pose (zero box at the
    /// object's position when there is no mesh).
    Bounds WorldBounds() const;
    /// A segment in the object's local space, `radius` thick, that decides whether the
    /// renderer is drawn, in place of the mesh's bounds: it is drawn only while some of the
    /// segment is in view. For a part that looks wrong on its own, such as the head of a lamp
    /// whose pole has left the screen.
    void SetCullLine(Vec3 from, Vec3 to, float radius) { cullLine_ = {from, to, radius, true}; }
    /// Whether this renderer is to be drawn in `frustum`: its cull line when one is set, else
    /// its WorldBounds.
    bool InView(const Frustum& frustum) const;
    /// A simple blob shadow under the object (drawn by the renderer when set).
    bool castShadow = false;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    MaterialRef material_;
    bool ownsCopy_ = false;
    struct CullLine {
        Vec3 from, to;
        float radius = 0;
        bool set = false;
    } cullLine_;
};

}  // namespace lr
