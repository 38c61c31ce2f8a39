#pragma once
// Components: the parts attached to a scene object.

#include <memory>

#include "platform/core/handle.h"

namespace lr {

class SceneObject;
class Scene;
class Engine;

/// Base of everything attached to a scene object. The object owns its components.
/// Lifecycle calls (all on the frame-loop thread):
/// - Awake: once, the first time the object is live (active in the hierarchy, not a template).
/// - OnEnable / OnDisable: each time the component becomes live (object active and the
///   component enabled) or stops being live.
/// - OnDestroy: once, when the object is destroyed, if Awake ran.
class Component : public Trackable {
  public:
    Component() = default;
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    /// The object this component is attached to. Valid for the component's whole life.
    SceneObject& Object() const { return *object_; }
    /// The scene that owns the object.
    Scene& GetScene() const;
    /// The engine running that scene.
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    /// Enables or disables the component; OnEnable/OnDisable follow when the object is live.
    void SetEnabled(bool enabled);
    /// True when the object is active in the hierarchy, not a template, and this is enabled.
    bool IsActiveAndEnabled() const;

    /// A copy of this component for a cloned object (fields copied, lifecycle not run).
    virtual std::unique_ptr<Component> Clone() const = 0;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Engine hook run after OnEnable / OnDisable (and after OnDestroy with false); derived
    /// engine types use it for bookkeeping that must not depend on overrides calling a base.
    virtual void LiveChanged(bool /*live*/) {}

  private:
    friend class SceneObject;
    friend class Scene;
    /// Runs Awake/OnEnable/OnDisable to match the object's current state.
    void RefreshLiveState();
    /// Runs OnDisable (if live) and OnDestroy (if awoken). Called by destruction.
    void Teardown();

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
};

/// Implements Clone() for a concrete component type by copying it.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace lr
