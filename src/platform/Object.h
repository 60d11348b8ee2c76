#pragma once
// Base of everything the engine owns, and the weak handle that game code keeps between frames.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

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
    Object(const Object&) = delete;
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

private:
    std::shared_ptr<LifeToken> token_;
    std::uint64_t id_;
};

/// A weak handle to an engine object: reads as null once the object is destroyed or its scene
/// unloaded. Use it for every reference kept across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Makes a handle to `p` (null stays null).
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->Token();
    }
    /// Converts from a handle to a derived class.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    /// The object, or null when unset or no longer alive.
    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// True while the object is set and alive.
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    /// Clears the handle.
    void Reset() { ptr_ = nullptr; token_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
