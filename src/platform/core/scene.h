#pragma once
// The scene: owner of every scene object, of the routines and of per-scene engine state.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_extension.h"
#include "platform/core/scene_object.h"

namespace lr {

class Engine;
class Behaviour;

/// The engine's one scene. Loading a scene by name destroys every object not marked to survive
/// loads and runs the new scene's builder; the Scene itself, its extensions and the surviving
/// objects stay.
class Scene {
  public:
    Scene(Engine& engine, const FrameTime& time);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Name of the scene loaded last ("" before any load).
    const std::string& Name() const { return name_; }
    Engine& GetEngine() const { return engine_; }

    /// Creates an active object under `parent` (top level when nullptr). Under a template
    /// parent the new object is part of that template.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Creates a top-level template: never updated, drawn or simulated, only cloned.
    SceneObject& CreateTemplate(std::string name);
    /// Deep-copies `original` (children, components and their fields) as a live object under
    /// `parent`, keeping the original's local pose. Every handle held by the copied components
    /// that targets an object or component of the original subtree targets its copy instead;
    /// handles to anything else are kept. Awake/OnEnable run for what is live, after that.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    /// Destroys `object` and its descendants at the end of the frame.
    void Destroy(SceneObject& object);
    /// Destroys `object` and its descendants now: OnDisable/OnDestroy run, handles read none.
    /// Safe from inside the object's own calls; memory is released at the frame's end.
    void DestroyImmediate(SceneObject& object);
    /// Keeps the top-level `object` (and its descendants) alive across scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    /// First live object with this name that is active in the hierarchy, or nullptr.
    SceneObject* Find(std::string_view name) const;
    /// First live active object with this tag, or nullptr.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// First live active-and-enabled component of type T, or nullptr.
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_)
            if (!o->destroyed_ && !o->template_ && o->activeInHierarchy_)
                if (T* c = o->GetComponent<T>(); c && c->IsActiveAndEnabled()) return c;
        return nullptr;
    }
    /// Number of objects alive (templates included).
    size_t ObjectCount() const { return objects_.size(); }

    /// The per-scene state of type T, made on first use with T(Scene&).
    template <class T>
    T& Extension() {
        for (auto& [type, ext] : extensions_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*ext);
        extensions_.emplace_back(std::type_index(typeid(T)), std::make_unique<T>(*this));
        return static_cast<T&>(*extensions_.back().second);
    }

    RoutineScheduler& Routines() { return routines_; }

    // --- Frame phases (called by the Engine) -----------------------------------------
    void RunStarts();
    void RunUpdates();
    /// Destroys what was queued for destruction and frees destroyed objects' memory.
    void FlushDestroyed();
    /// Destroys every object not kept across loads, then runs `builder` under `name`.
    void Load(const std::string& name, const std::function<void(Scene&)>& builder);

  private:
    friend class SceneObject;
    void OnComponentAttached(Component& c);
    void DestroyTree(SceneObject& object);
    SceneObject& CloneTree(const SceneObject& original, SceneObject* parent, detail::CloneLog& log);

    Engine& engine_;
    std::string name_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Behaviour*> behaviours_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> extensions_;
    std::vector<SceneObject*> persistent_;
    bool behavioursDirty_ = false;
};

}  // namespace lr
