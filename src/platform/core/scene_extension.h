#pragma once

#include <vector>

namespace lr {

class Scene;

/// Per-scene state of an engine system (a physics world, render settings, live lists), made on
/// first use by Scene::Extension<T>() and kept for the engine's life, across scene loads.
/// Extensions outlive every object of the scene.
class SceneExtension {
  public:
    virtual ~SceneExtension() = default;
    /// Called after a scene load has destroyed the old scene's objects.
    virtual void OnSceneLoaded() {}
};

/// The live (active, enabled, non-template) components of one type, kept by the components
/// themselves from their OnEnable/OnDisable. Order is not meaningful.
template <class T>
class LiveList final : public SceneExtension {
  public:
    explicit LiveList(Scene&) {}
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item) {
                items_[i] = items_.back();
                items_.pop_back();
                return;
            }
    }
    const std::vector<T*>& Items() const { return items_; }

  private:
    std::vector<T*> items_;
};

}  // namespace lr
