#pragma once
// Scene objects: nodes of the scene hierarchy with a transform and components.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lr {

class Scene;

/// A node of a scene's hierarchy. Owned by its scene; everything else holds a Handle or
/// borrows it within one call. Create objects through Scene::CreateObject or Scene::Instantiate.
///
/// Transform: local position, rotation and scale relative to the parent; world values are
/// derived. Euler angles are in degrees, applied about Z, then X, then Y; getters report each
/// angle in [0, 360).
class SceneObject final : public Trackable {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    Scene& GetScene() const { return *scene_; }

    // --- Activity -------------------------------------------------------------------
    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own active flag; components of every object whose hierarchy activity changes
    /// get OnEnable/OnDisable at once, and deactivated behaviours' routines stop.
    void SetActive(bool active);
    /// True for template objects: they are never updated, drawn or simulated; only cloned.
    bool IsTemplate() const { return template_; }
    /// True once destroyed (handles already read as none; memory is freed at the frame's end).
    bool IsDestroyed() const { return destroyed_; }

    // --- Hierarchy ------------------------------------------------------------------
    SceneObject* Parent() const { return parent_; }
    /// Re-parents under `parent` (nullptr = top level). With `keepWorld` the world pose is kept.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t i) const { return *children_[i]; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// First direct child with this name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;
    /// True when `other` is this object or one of its ancestors.
    bool IsSelfOrDescendantOf(const SceneObject& other) const;

    // --- Transform ------------------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    Quat Rotation() const;
    void SetRotation(Quat worldRotation);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// Sets world position and rotation together.
    void SetPositionAndRotation(Vec3 p, Quat q);
    /// Moves by `delta` in world space.
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    /// Local-to-world matrix (cached; valid until the next transform change).
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    /// Incremented on every change of this object's world transform (or an ancestor's).
    uint64_t TransformVersion() const;

    // --- Components -----------------------------------------------------------------
    /// Attaches a new component. When the object is live it gets Awake and OnEnable at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Appends every component of type T on this object to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// Appends components of type T on this object and its descendants, in hierarchy order
    /// (depth first, parents before children). Inactive objects are skipped unless asked for.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        GetComponents(out);
        for (auto* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    /// The first component of type T on this object or a descendant, or nullptr.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t i) const { return *components_[i]; }

  private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void MarkTransformDirty();
    void UpdateHierarchyActivity(bool parentActive);
    void RefreshComponents();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    size_t sceneIndex_ = 0;

    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable Mat4 world_;
    mutable bool worldDirty_ = true;
    mutable uint64_t version_ = 1;
};

}  // namespace lr
