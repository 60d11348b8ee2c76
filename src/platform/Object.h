#pragma once
// Base of everything the engine owns, and the weak handle that game code keeps between frames.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace engine {

class Object;
class Transform;

/// Shared liveness flag of one object; a Ref keeps it alive after the object is gone.
struct LifeToken {
    bool alive = true;        ///< False once the object was destroyed (or its scene unloaded).
    bool pendingDestroy = false;  ///< True between Destroy() and the end of the frame.
};

/// An engine object: a name and a liveness flag that weak handles read.
class Object {
public:
    Object();
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    std::string name;  ///< The object's name (scene objects: what lookups by name compare).

    /// True until the object is destroyed; a destroyed object is never handed out again.
    bool IsAlive() const { return token_->alive; }
    /// A unique, increasing id given at construction (stable order for ties).
    std::uint64_t GetInstanceID() const { return id_; }
    /// The liveness token shared with every Ref to this object.
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    /// Marks the object destroyed: called by the engine when it frees the object.
    void MarkDead() { token_->alive = false; }

protected:
    /// A copy with the other's name and an identity of its own (fresh liveness and id); only
    /// the engine's copies of live objects make one.
    Object(const Object& other);

private:
    std::shared_ptr<LifeToken> token_;
    std::uint64_t id_;
};

/// The copies made while a live tree is copied: which object of the source became which object
/// of the copy. Handed to Component::OnCopied.
class ObjectCopies {
public:
    /// The copy of `source` when it belongs to the copied tree, else null.
    Object* CopyOf(const Object* source) const {
        auto it = copies_.find(source);
        return it == copies_.end() ? nullptr : it->second;
    }
    /// The copy's transform for a transform of the copied tree; any other transform as it is.
    Transform* Map(Transform* transform) const;
    /// Records that `copy` was made from `source` (engine use).
    void Add(const Object* source, Object* copy) { copies_[source] = copy; }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

namespace detail {
/// While a live tree is copied, every handle made or assigned is listed, so that once every copy
/// exists the handles of the copy that lead into the source tree can be pointed at the copies.
/// A handle that dies meanwhile leaves the list. Engine use.
class HandleTracker {
public:
    using Remap = void (*)(void* handle, const ObjectCopies& copies);
    /// The tracker of the copy being made, or null.
    static inline HandleTracker* active = nullptr;
    void Add(void* handle, Remap remap) { handles_[handle] = remap; }
    void Remove(void* handle) { handles_.erase(handle); }
    /// Points every listed handle into the source tree at its copy.
    void RemapAll(const ObjectCopies& copies) const {
        for (const auto& [handle, remap] : handles_) remap(handle, copies);
    }

private:
    std::unordered_map<void*, Remap> handles_;
};
}  // namespace detail

/// A weak handle to an engine object: reads as null once the object is destroyed or its scene
/// unloaded. Use it for every reference kept across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Makes a handle to `p` (null stays null).
    Ref(T* p) : ptr_(p) {
        if (p) {
            object_ = static_cast<const Object*>(p);
            token_ = object_->Token();
        }
    }
    /// Converts from a handle to a derived class.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), object_(other.object_), token_(other.token_) {
        Track();
    }
    /// Another handle to the same object.
    Ref(const Ref& other) : ptr_(other.ptr_), object_(other.object_), token_(other.token_) { Track(); }
    /// Takes over another handle (which reads null afterwards).
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), object_(other.object_), token_(std::move(other.token_)) { Track(); }
    /// Points at the other handle's object.
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        object_ = other.object_;
        token_ = other.token_;
        Track();
        return *this;
    }
    /// Takes over another handle's object (the other reads null afterwards).
    Ref& operator=(Ref&& other) noexcept {
        ptr_ = other.ptr_;
        object_ = other.object_;
        token_ = std::move(other.token_);
        Track();
        return *this;
    }
    /// Leaves the list of a copy being made, when it is on one.
    ~Ref() {
        if (detail::HandleTracker::active) detail::HandleTracker::active->Remove(this);
    }

    /// The object, or null when unset or no longer alive.
    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// True while the object is set and alive.
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    /// Clears the handle.
    void Reset() {
        ptr_ = nullptr;
        object_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    // Listed while a live tree is copied (see detail::HandleTracker).
    void Track() {
        if (detail::HandleTracker::active && ptr_) detail::HandleTracker::active->Add(this, &Ref::RemapToCopy);
    }
    // Points the handle at the copy of its object when that object was copied. The copy is of the
    // same class as the source, so the object's T part lies at the same offset in both.
    static void RemapToCopy(void* handle, const ObjectCopies& copies) {
        auto& self = *static_cast<Ref*>(handle);
        if (!self.ptr_ || !self.token_ || !self.token_->alive) return;
        Object* copy = copies.CopyOf(self.object_);
        if (!copy) return;
        const auto offset = reinterpret_cast<const char*>(self.ptr_) - reinterpret_cast<const char*>(self.object_);
        self.ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + offset);
        self.object_ = copy;
        self.token_ = copy->Token();
    }
    T* ptr_ = nullptr;
    const Object* object_ = nullptr;  // the same object as ptr_, seen as an Object
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
