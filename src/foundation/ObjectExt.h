#pragma once
// Equality and liveness helpers for enumeration values and engine objects.

#include <memory>
#include <type_traits>

#include "platform/Object.h"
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
