/*
 * Owns the scene's objects and takes them from creation or cloning through the frame phases to
 * destruction. objects_ holds what is alive, while behaviours_ is a flat list in attach order that
 * RunStarts and RunUpdates walk by index. DestroyTree tears a subtree down and parks it in
 * graveyard_; FlushDestroyed frees it later, so pointers taken before the destruction can still be
 * read until then. Load uses the same steps to replace one scene's contents with another's.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/core/behaviour.h"

namespace lr {

Scene::Scene(Engine& engine, const FrameTime& time) : engine_(engine), routines_(time) {}

Scene::~Scene() {
    // Objects first (their OnDisable/OnDestroy may still use extensions), then extensions.
    while (!objects_.empty()) DestroyImmediate(*objects_.back());
    graveyard_.clear();
    extensions_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    // Each object knows its slot in objects_, which lets DestroyTree remove it without a search.
    ref.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.template_ = parent->template_;
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return ref;
}

SceneObject& Scene::CreateTemplate(std::string name) {
    SceneObject& t = CreateObject(std::move(name));
    // Set before any component is attached, so OnComponentAttached keeps template behaviours out
    // of the update list.
    t.template_ = true;
    return t;
}

void Scene::OnComponentAttached(Component& c) {
    if (c.object_->template_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
}

SceneObject& Scene::CloneTree(const SceneObject& original, SceneObject* parent,
                              detail::CloneLog& log) {
    auto obj = std::make_unique<SceneObject>(*this, original.name_);
    SceneObject& copy = *obj;
    copy.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    // template_ is not copied and stays false, which is what makes the clone of a template a live
    // object.
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    // Lifecycle runs once the whole tree exists; until then the copy counts as inactive.
    copy.activeInHierarchy_ = false;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    copy.parent_ = parent;
    if (parent) parent->children_.push_back(&copy);
    log.Map(original, copy);
    for (auto& c : original.components_) {
        auto clone = c->Clone();
        log.Map(*c, *clone);
        // Set before OnComponentAttached, which reads the owner's template_ flag. Clearing awoken_
        // and live_ lets the copy begin its own lifecycle whatever state the original was in.
        clone->object_ = &copy;
        clone->awoken_ = false;
        clone->live_ = false;
        OnComponentAttached(*clone);
        copy.components_.push_back(std::move(clone));
    }
    for (auto* child : original.children_) CloneTree(*child, &copy, log);
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    // Every handle the component copies make is noted while the tree is copied, then pointed at
    // the copies of the originals it targets.
    detail::CloneLog log;
    detail::CloneLog*& active = detail::CloneLog::Active();
    detail::CloneLog* outer = std::exchange(active, &log);
    SceneObject& root = CloneTree(original, parent, log);
    // Restored before the lifecycle calls below, so they do not write to this local log; a nested
    // Instantiate hands the outer log back.
    active = outer;
    log.Apply();
    // Runs after Apply so that Awake and OnEnable see the remapped handles. The copy was marked
    // inactive, so if its activeSelf_ is false nothing changes here and it stays dormant.
    root.UpdateHierarchyActivity(parent ? parent->activeInHierarchy_ : true);
    return root;
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyed_ || object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(&object);
}

void Scene::DestroyTree(SceneObject& object) {
    if (object.destroyed_) return;
    // Children first, last to first, so that parents see their children go.
    while (!object.children_.empty()) DestroyTree(*object.children_.back());
    object.activeInHierarchy_ = false;
    // The size is read again each round because a teardown may add components. destroyed_ is set
    // and handles expire only afterwards, so this object's components can still reach one another
    // during Teardown.
    for (size_t i = 0; i < object.components_.size(); ++i) object.components_[i]->Teardown();
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        c->ExpireHandles();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // Nulled rather than erased, so a RunStarts or RunUpdates pass in progress keeps its
            // indexes.
            std::replace(behaviours_.begin(), behaviours_.end(), b,
                         static_cast<Behaviour*>(nullptr));
            behavioursDirty_ = true;
        }
    }
    object.ExpireHandles();
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    std::erase(persistent_, &object);
    // Move the object to the graveyard; its memory outlives any call still running on it.
    size_t idx = object.sceneIndex_;
    assert(idx < objects_.size() && objects_[idx].get() == &object);
    graveyard_.push_back(std::move(objects_[idx]));
    // Fills the gap with the last object: with five objects, destroying index 1 moves the one at
    // index 4 there and sets its sceneIndex_ to 1. The order of objects_, and so what Find meets
    // first, can therefore differ from creation order.
    if (idx + 1 != objects_.size()) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->sceneIndex_ = idx;
    }
    objects_.pop_back();
}

void Scene::DestroyImmediate(SceneObject& object) {
    DestroyTree(object);
}

void Scene::DontDestroyOnLoad(SceneObject& object) {
    // Only roots are recorded, since Load picks parentless objects and their descendants share
    // their fate.
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (std::find(persistent_.begin(), persistent_.end(), root) == persistent_.end())
        persistent_.push_back(root);
}

SceneObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->template_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->template_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void Scene::RunStarts() {
    // Behaviours added during this pass start next frame.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour that is inactive or disabled now is looked at again in later passes and
        // starts once it is enabled.
        if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
}

void Scene::RunUpdates() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
        b->Update();
    }
}

void Scene::FlushDestroyed() {
    // Destroys queued now may queue more; take them in rounds.
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        for (auto* o : queue) {
            // Queued objects destroyed meanwhile (for instance with their parent) are in the
            // graveyard already, so their memory is still valid to look at.
            if (!o->destroyed_) DestroyTree(*o);
        }
    }
    graveyard_.clear();
    if (behavioursDirty_) {
        // Erasing shifts indexes, so this must not run inside a RunStarts or RunUpdates pass.
        std::erase(behaviours_, nullptr);
        behavioursDirty_ = false;
    }
}

void Scene::Load(const std::string& name, const std::function<void(Scene&)>& builder) {
    // Collected first because DestroyTree reorders objects_. Templates are included unless marked
    // persistent.
    std::vector<SceneObject*> doomed;
    for (auto& o : objects_)
        if (!o->parent_ &&
            std::find(persistent_.begin(), persistent_.end(), o.get()) == persistent_.end())
            doomed.push_back(o.get());
    for (auto* o : doomed) DestroyTree(*o);
    FlushDestroyed();
    for (auto& [type, ext] : extensions_) ext->OnSceneLoaded();
    name_ = name;
    if (builder) builder(*this);
}

}  // namespace lr
