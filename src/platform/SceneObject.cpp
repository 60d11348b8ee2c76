/*
 * Carries out changes to the scene tree and derives world poses from it. Each transform holds its
 * parent and children; SetParent and SetSiblingIndex edit those links and hand objects without a
 * parent to the engine's root lists. Active state flows down: RefreshActive combines an object's
 * own flag with its parent's result and goes on to the children only when the outcome changed.
 * World values are computed up the parent chain on request. The stamps bumped here tell cached
 * canvas and graphic answers that they are stale.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/UI.h"

namespace engine {

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (owner_ && !destroyed_) Engine::Current().OnComponentEnabledChanged(*this);
}

void Component::SetUpdateIdle(bool idle) {
    if (updateIdle_ == idle) return;
    updateIdle_ = idle;
    if (owner_ && !destroyed_) Engine::Current().OnUpdateIdleChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

// The enabled flag is not consulted, so a disabled component on an active object can still start a
// sequence.
Coroutine Component::StartCoroutine(Sequence sequence) {
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + (owner_ ? owner_->name : "") +
                          "' is inactive!");
        return {};
    }
    return Engine::Current().scheduler().Start(*this, std::move(sequence));
}

void Component::StopCoroutine(const Coroutine& handle) {
    if (handle) Engine::Current().scheduler().Stop(handle.Id());
}

void Component::StopAllCoroutines() { Engine::Current().scheduler().StopAll(*this); }

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string n) { name = std::move(n); }

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return Engine::Current().NewObject(std::move(name), parent);
}

void SceneObject::ComponentsChanged(const Component& c) const {
    InvalidateLookups();
    ++componentsVersion_;
    if (c.treeKinds_ & CANVAS_KIND) Transform::CanvasTreeChanged();
    if (c.treeKinds_ & GRAPHIC_KIND) Transform::GraphicTreeChanged();
}

Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent_) t = t->parent_;
    return t->owner_->scene_;
}

// The caller must have set treeKinds_ already, as AddComponent does, because ComponentsChanged
// reads it.
void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // Comes before the engine call so that a lookup made from there finds the new component and
    // not a cached miss.
    ComponentsChanged(*raw);
    Engine::Current().OnComponentAttached(raw);
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A root has no parent to ask and counts as having an active one.
    RefreshActive(transform_.parent_ ? transform_.parent_->owner_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children derive their state from this result, so an unchanged one ends the walk. Setting the
    // own flag under an inactive parent gives false && true = false: no callback runs.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Transform::GraphicTreeChanged();
    Engine& e = Engine::Current();
    if (now) {
        e.OnActivated(*this);
    } else {
        e.OnDeactivated(*this);
    }
    // A callback above may have reparented children; walk a copy.
    std::vector<Transform*> kids = transform_.children_;
    // Children that a callback moved elsewhere are skipped. The member is passed, not `now`,
    // because a callback may have switched this object again.
    for (Transform* child : kids)
        if (child->parent_ == &transform_) child->owner_->RefreshActive(activeInHierarchy_);
}

void Destroy(Object* object, float delay) {
    if (object) Engine::Current().QueueDestroy(object, delay);
}

void DestroyChildren(Transform& parent) {
    // Walks the live child list, so Destroy must only queue here and not unlink the child at once.
    for (Transform* child : parent.children()) Destroy(&child->gameObject());
}

std::vector<SceneObject*> AllRootObjects() { return Engine::Current().AllRoots(); }

Transform* ObjectCopies::Map(Transform* transform) const {
    if (!transform) return nullptr;
    auto* copy = dynamic_cast<SceneObject*>(CopyOf(&transform->gameObject()));
    // An object without a copy maps to itself, so references that lead out of the copied tree keep
    // their target.
    return copy ? &copy->transform() : transform;
}

// ---------------------------------------------------------------- Transform

const std::string& Transform::name() const { return owner_->name; }

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotation, then position: with scale 2, no rotation and position (1,0,0), the
    // point (1,0,0) becomes (3,0,0) in the parent's space.
    Vector3 v = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(v) : v;
}

void Transform::TransformPoints(std::span<Vector3> points) const {
    // After each pass the points are in the space of t's parent, so the levels must be applied
    // from here upwards.
    for (const Transform* t = this; t; t = t->parent_) {
        const Vector3 position = t->localPosition_, scale = t->localScale_;
        const Quaternion rotation = t->localRotation_;
        // A rotation without a vector part leaves a point as it is (as the product would).
        const bool unrotated = rotation.x == 0 && rotation.y == 0 && rotation.z == 0;
        for (Vector3& p : points) {
            const Vector3 scaled = Vector3::Scale(scale, p);
            p = position + (unrotated ? scaled : rotation * scaled);
        }
    }
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse, so the outermost ancestor is undone first.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to zero has lost its coordinate and yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

// Goes through SetLocalPosition so that a rectangle on this object is marked dirty when it moves.
void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::LayoutMoved() { layout_->MarkDirty(); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, and the rotation stays as it is.
    if (dir.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also holds for the object itself, so this refuses self-parenting too. A cycle
    // would keep every walk up the parents from ending.
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("Cannot make '" + name() + "' a child of its own descendant '" + newParent->name() + "'");
        return;
    }
    // The world pose and the home scene are read through the old parent chain, so they must be
    // taken before the links change.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Engine& e = Engine::Current();
    Scene* homeScene = owner_->scene();
    if (parent_) {
        auto& kids = parent_->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    } else {
        e.RootRemoved(owner_);
    }
    parent_ = newParent;
    CanvasTreeChanged();
    GraphicTreeChanged();
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        e.RootAdded(owner_, homeScene ? homeScene : e.activeScene());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            // World scale 6 under a parent scale of 2 gives local 3.
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    // The rectangles below now sit in another parent (and maybe another canvas).
    if (layout_) layout_->MarkDirty();
    e.QueueLayout(*this);
    // Runs last, so that activation callbacks see the new links and pose.
    owner_->RefreshActive(parent_ ? parent_->owner_->activeInHierarchy_ : true);
}


int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& kids = parent_->children_;
        return static_cast<int>(std::find(kids.begin(), kids.end(), this) - kids.begin());
    }
    Scene* s = owner_->scene();
    if (!s) return 0;
    auto roots = s->GetRootGameObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& kids = parent_->children_;
        // Already there (the console puts itself first every frame): nothing moves.
        const auto at = std::find(kids.begin(), kids.end(), this);
        // The object itself is still in the list, hence size - 1: the last of three asked to go to
        // 5 clamps to 2 and stays, leaving the graphic stamp alone.
        if (at != kids.end() && at - kids.begin() == std::clamp(index, 0, static_cast<int>(kids.size()) - 1)) return;
        kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
        // The list is now one shorter, and its size means append: moving a in [a,b,c] to 5 clamps
        // to 2 and gives [b,c,a].
        index = std::clamp(index, 0, static_cast<int>(kids.size()));
        kids.insert(kids.begin() + index, this);
        GraphicTreeChanged();
        return;
    }
    Engine& e = Engine::Current();
    Scene* s = owner_->scene();
    if (!s) return;
    const auto& roots = s->roots_;
    const auto at = std::find(roots.begin(), roots.end(), owner_);
    if (at != roots.end() && at - roots.begin() == std::clamp(index, 0, static_cast<int>(roots.size()) - 1)) return;
    e.RootRemoved(owner_);
    e.RootAdded(owner_, s, std::max(0, index));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? childCount() + 1 : 1 << 30); }

// The first sibling with a matching name is taken without backtracking: "a/b" fails if the first
// "a" has no "b", even when a second one does. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // SetParent erases each child from children_, so the loop needs a copy.
    std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
