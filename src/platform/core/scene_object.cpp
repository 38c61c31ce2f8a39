/*
 * Keeps each node's activity and transform consistent with its ancestors. Activity is pushed: a
 * change runs down the tree and refreshes components on the way. Transforms are pulled: setters
 * store local values and mark the subtree dirty, and LocalToWorld rebuilds a matrix on demand,
 * climbing to dirty parents first. World-space setters convert to local values through the parent,
 * so the local pose is what is really stored.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/scene.h"

namespace lr {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> c) {
    assert(!destroyed_ && "component added to a destroyed object");
    c->object_ = this;
    Component& ref = *c;
    // Stored and registered before RefreshLiveState, whose OnEnable may already look the component
    // up on this object.
    components_.push_back(std::move(c));
    scene_->OnComponentAttached(ref);
    ref.RefreshLiveState();
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateHierarchyActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateHierarchyActivity(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // No change here means none below, so the walk stops. Activating a child of an inactive
    // parent, for example, only sets its own flag.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    RefreshComponents();
    // Calls above may re-parent or destroy children: walk a stable snapshot by index and
    // skip whatever left this object.
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i];
        child->UpdateHierarchyActivity(activeInHierarchy_);
        // If `child` left, the next one has moved into slot i, so i steps back. At 0 it wraps, and
        // the loop's increment brings it to 0 again.
        if (i < children_.size() && children_[i] != child) --i;
    }
}

void SceneObject::RefreshComponents() {
    if (template_) return;
    // A component's OnEnable may add components; only the ones present now are refreshed.
    size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size() && !destroyed_; ++i)
        components_[i]->RefreshLiveState();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    assert(!parent || !parent->IsSelfOrDescendantOf(*this));
    if (parent && parent->IsSelfOrDescendantOf(*this)) return;
    // Read while the old parent still defines the world pose. keepWorld restores position and
    // rotation, but not scale.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    MarkTransformDirty();
    // Done last, so OnEnable and OnDisable see the final parent and pose.
    UpdateHierarchyActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool SceneObject::IsSelfOrDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void SceneObject::MarkTransformDirty() {
    worldDirty_ = true;
    ++version_;
    // Descendants that are already dirty are visited too, because their versions must count this
    // change as well.
    for (auto* c : children_) c->MarkTransformDirty();
}

void SceneObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}

void SceneObject::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkTransformDirty();
}

void SceneObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

const Mat4& SceneObject::LocalToWorld() const {
    if (worldDirty_) {
        Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

uint64_t SceneObject::TransformVersion() const {
    return version_;
}

Vec3 SceneObject::Position() const {
    return parent_ ? parent_->LocalToWorld().TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vec3 worldPosition) {
    SetLocalPosition(parent_ ? parent_->WorldToLocal().TransformPoint(worldPosition)
                             : worldPosition);
}

Quat SceneObject::Rotation() const {
    // Composed from quaternions rather than taken from the matrix, so parent scale does not enter.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void SceneObject::SetRotation(Quat worldRotation) {
    // Since world = parent * local, local = inverse(parent) * world.
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * worldRotation : worldRotation);
}

void SceneObject::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

}  // namespace lr
