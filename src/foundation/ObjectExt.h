#pragma once
// Equality and liveness helpers for enumeration values and engine objects.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

/// Static helpers over values and engine objects.
class ObjectExt {
public:
    /// True when `caller` equals any of `others`, tested in order (the first match ends the test).
    /// Enumeration values compare by value, engine objects by identity.
    template <class T, class... Others>
        requires(sizeof...(Others) >= 1)
    static bool EqualsAny(const T& caller, const Others&... others) {
        return ((caller == others) || ...);
    }

    /// `caller` unless it is missing or already destroyed; then `other`.
    template <class T>
    static T* OrIfNull(T* caller, T* other) {
        return IsLive(caller) ? caller : other;
    }
    /// `caller` unless it is missing or already destroyed; then `other`.
    template <class T>
    static engine::Ref<T> OrIfNull(const engine::Ref<T>& caller, const engine::Ref<T>& other) {
        return caller ? caller : other;
    }

    /// `caller` while it is alive, else a plain null.
    template <class T>
    static T* GetNull(T* caller) {
        return IsLive(caller) ? caller : nullptr;
    }
    /// The object of `caller` while it is alive, else a plain null.
    template <class T>
    static T* GetNull(const engine::Ref<T>& caller) {
        return caller.Get();
    }

    /// A copy of a data asset; it keeps the source's name when `keepName`, else it is named
    /// "<name>(Clone)" as engine copies are. T must be copy-constructible.
    template <class T>
        requires std::is_base_of_v<engine::Object, T>
    static std::unique_ptr<T> Instantiate(const T& source, bool keepName) {
        auto copy = std::make_unique<T>(source);
        copy->name = keepName ? source.name : source.name + "(Clone)";
        return copy;
    }

private:
    template <class T>
    static bool IsLive(T* object) {
        if constexpr (std::is_base_of_v<engine::Object, T>) return object != nullptr && object->IsAlive();
        return object != nullptr;
    }
};

/// Transform helpers.
class TransformExt {
public:
    /// Destroys the scene object of every child of `transform`, from the last child to the first
    /// (at the end of the frame, as every destroy).
    static void DestroyChildren(engine::Transform& transform) {
        for (int i = transform.childCount() - 1; i >= 0; --i) engine::Destroy(&transform.GetChild(i).gameObject());
    }
};

namespace Quorvel::Misc {

/// Copies of live scene objects whose creation step waits for a set-up.
class GO {
public:
    /// Copies `source` (a scene object, or a component with its object, see engine::Instantiate)
    /// so that the copy's Awake runs only after `beforeAwake(copy)` (when given): the source is
    /// deactivated for the copy, then the source gets its own active flag back and the copy the
    /// same flag. Throws std::runtime_error "Failed to instantiate Object <name>" when no copy
    /// results (a destroyed source).
    template <class T>
        requires(std::is_base_of_v<engine::Component, T> || std::is_same_v<T, engine::SceneObject>)
    static T* Instantiate(T& source, const std::function<void(T*)>& beforeAwake) {
        engine::SceneObject& object = ObjectOf(source);
        const bool wasActive = object.activeSelf();
        object.SetActive(false);
        T* copy = source.IsAlive() ? engine::Instantiate(source) : nullptr;
        if (!copy) {
            object.SetActive(wasActive);
            throw std::runtime_error("Failed to instantiate Object " + object.name);
        }
        if (beforeAwake) beforeAwake(copy);
        object.SetActive(wasActive);
        ObjectOf(*copy).SetActive(wasActive);
        return copy;
    }

private:
    static engine::SceneObject& ObjectOf(engine::SceneObject& o) { return o; }
    static engine::SceneObject& ObjectOf(engine::Component& c) { return c.gameObject(); }
};

}  // namespace Quorvel::Misc
