#pragma once
// Scene objects and their transforms: the tree every scene is made of.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;
class RectTransform;
class Scene;
class SceneObject;

namespace detail {
inline int NextComponentTypeId() {
    static int next = 0;
    return next++;
}
/// A small dense id per component type, for the per-object lookup cache.
template <class T>
int ComponentTypeId() {
    static const int id = NextComponentTypeId();
    return id;
}
}  // namespace detail

/// Position, rotation and scale of a scene object relative to its parent, and the ordered
/// children. Part of every SceneObject; world values are derived through the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The owning scene object.
    SceneObject& gameObject() const { return *owner_; }
    /// The object's name (shortcut).
    const std::string& name() const;

    /// Position relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vector3 p) {
        if (layout_ && !(p == localPosition_)) LayoutMoved();
        localPosition_ = p;
    }
    /// Rotation relative to the parent.
    Quaternion localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    /// Scale relative to the parent.
    Vector3 localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    /// Local rotation as Euler angles in degrees.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    /// World position.
    Vector3 position() const;
    /// Moves the object to a world position (the local position is recomputed).
    void SetPosition(Vector3 p);
    /// World rotation.
    Quaternion rotation() const;
    /// Sets the world rotation.
    void SetRotation(Quaternion q);
    /// World rotation as Euler angles in degrees.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// Product of the scales up the parent chain (exact without skew).
    Vector3 lossyScale() const;
    /// World position and rotation at once.
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

    /// The object's forward (+z), right (+x) and up (+y) axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Local point to world point.
    Vector3 TransformPoint(Vector3 p) const;
    /// Local points to world points in place, with one walk up the tree (same results as TransformPoint).
    void TransformPoints(std::span<Vector3> points) const;
    /// World point to local point.
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    /// World direction to local direction (rotation only).
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    /// Moves by a world-space offset.
    void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
    /// Rotates by Euler angles in local space.
    void Rotate(Vector3 eulerDegrees) { localRotation_ = localRotation_ * Quaternion::Euler(eulerDegrees); }
    /// Turns the forward axis towards a world point.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    /// The parent transform, or null at the root.
    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// The top of this object's tree.
    Transform& root();
    /// Number of children.
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at an index (in sibling order).
    Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    /// Children in sibling order.
    const std::vector<Transform*>& children() const { return children_; }
    /// Position among the parent's children (or among the scene roots).
    int GetSiblingIndex() const;
    /// Moves the object to a position among its siblings (clamped).
    void SetSiblingIndex(int index);
    /// Moves the object first among its siblings.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves the object last among its siblings.
    void SetAsLastSibling();
    /// The direct child with this name, or a path "a/b" below; null when none.
    Transform* Find(std::string_view nameOrPath) const;
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform& other) const;
    /// Unparents every child (keeping world poses).
    void DetachChildren();

private:
    friend class SceneObject;
    friend class Engine;
    friend class RectTransform;
    friend class Canvas;
    friend class GraphicRaycaster;
    void LayoutMoved();  // tells the rectangle on this object that it was moved
    // The top-most canvas at or above this transform; null when none. The answer is kept until a
    // canvas is added or destroyed or any transform is reparented, since the layout and the
    // raycasts ask for it every frame.
    Canvas* TopCanvas() const { return topCanvasStamp_ == canvasTreeStamp_ ? topCanvas_ : FindTopCanvas(); }
    Canvas* FindTopCanvas() const;
    static void CanvasTreeChanged() { ++canvasTreeStamp_; }
    static inline std::uint64_t canvasTreeStamp_ = 1;  // a new transform's zero stamp never matches
    // Which graphics and raycasters lie where in the active trees, and in what order, changed.
    static void GraphicTreeChanged() { ++graphicTreeStamp_; }
    static inline std::uint64_t graphicTreeStamp_ = 1;
    SceneObject* owner_;
    RectTransform* layout_ = nullptr;  // the rectangle laid out on this object, once laid
    bool layoutQueued_ = false;        // waits in the engine's layout queue
    mutable Canvas* topCanvas_ = nullptr;   // TopCanvas() answer, valid while its stamp matches
    mutable std::uint64_t topCanvasStamp_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
};

/// An object in a scene: a name, an active flag, a transform, a layer and its components.
class SceneObject : public Object {
public:
    /// Creates an empty object in the scene being built or the active scene, under `parent`.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    ~SceneObject() override;

    /// The object's transform.
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when the object and all its parents are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; OnEnable/OnDisable run for the affected tree,
    /// and deactivation stops every sequence hosted in it.
    void SetActive(bool value);
    /// The scene that holds the object's tree.
    Scene* scene() const;
    /// Rendering/physics layer number.
    int layer = 0;
    /// Free-form tag text.
    std::string tag = "Untagged";

    /// Attaches a new component; Awake/OnEnable run now when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->wantsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        raw->treeKinds_ = TreeKinds<T>();
        if constexpr (std::is_copy_constructible_v<T>)
            raw->copier_ = [](const Component& source) -> Component* { return new T(static_cast<const T&>(source)); };
        Attach(std::move(c));
        return raw;
    }
    /// The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const {
        const auto& found = Matches<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    /// Every component of type T on this object.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (void* t : Matches<T>()) out.push_back(static_cast<T*>(t));
        return out;
    }
    /// The first T on this object or below, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children_)
            if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and below, depth first; inactive objects only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The first T on this object or above it.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent_)
            if (auto* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    /// Calls f(T&) for every component of type T on this object, in order, without copying the list.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        // Looked up again at each step: a lookup inside f may move the cached list.
        for (std::size_t i = 0;; ++i) {
            const auto& found = Matches<T>();
            if (i >= found.size()) return;
            f(*static_cast<T*>(found[i]));
        }
    }
    /// Every component, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Forgets cached component lookups (engine use: a component was added or destroyed).
    void InvalidateLookups() const { lookups_.clear(); }
    /// Changes whenever a component is added or destroyed, so that a kept lookup answer can be
    /// checked without looking up again (engine use).
    std::uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    // Canvases change which canvas tops each tree; graphics and raycasters change what the
    // raycasts walk. Rectangles are only looked up often: a lookup of one of these kinds skips
    // the components that lack its bits without a cast.
    static constexpr unsigned char CANVAS_KIND = 1, GRAPHIC_KIND = 2, RECT_KIND = 4;
    template <class T>
    static constexpr unsigned char TreeKinds() {
        return (std::is_base_of_v<Canvas, T> ? CANVAS_KIND : 0) |
               (std::is_base_of_v<Graphic, T> || std::is_base_of_v<GraphicRaycaster, T> ? GRAPHIC_KIND : 0) |
               (std::is_base_of_v<RectTransform, T> ? RECT_KIND : 0);
    }
    // A component was added or destroyed: cached lookups (and canvas and graphic answers) are forgotten.
    void ComponentsChanged(const Component& c) const;
    void RefreshActive(bool parentActive);
    // The live components of type T, in order. Answers (misses too) are cached per object until a
    // component is added or destroyed, because the UI layout asks every frame. The reference is
    // valid until the next lookup on this object.
    template <class T>
    const std::vector<void*>& Matches() const {
        const int id = detail::ComponentTypeId<T>();
        for (const auto& entry : lookups_)
            if (entry.first == id) return entry.second;
        // A T has at least the kind bits of T (fixed with each component's class).
        constexpr unsigned char kinds = TreeKinds<T>();
        std::vector<void*> found;
        for (auto& c : components_) {
            if ((c->treeKinds_ & kinds) != kinds) continue;
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        }
        if (lookups_.empty()) lookups_.reserve(4);  // an object is asked for a few types
        return lookups_.emplace_back(id, std::move(found)).second;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (void* t : Matches<T>()) out.push_back(static_cast<T*>(t));
        for (Transform* child : transform_.children_)
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<int, std::vector<void*>>> lookups_;  // component type id -> matches
    mutable std::uint32_t componentsVersion_ = 0;
    Scene* scene_ = nullptr;  // meaningful on roots; children follow their root
    std::size_t slot_ = 0;    // its place in the engine's list of objects
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

/// Destroys an object or component at the end of the frame (after `delay` scaled seconds).
void Destroy(Object* object, float delay = 0.0f);
/// Destroys every child object of a transform at the end of the frame.
void DestroyChildren(Transform& parent);

/// The first active component of type T in the loaded scenes (inactive ones when asked), or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
/// Every component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

/// Every root object of every loaded scene (engine use and lookups).
std::vector<SceneObject*> AllRootObjects();

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (SceneObject* root : AllRootObjects())
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (SceneObject* root : AllRootObjects())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

}  // namespace engine
