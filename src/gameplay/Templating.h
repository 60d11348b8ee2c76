// Making a live copy of a template that the catalogue refers to through one of its components.
#pragma once

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

/// Builds a fresh copy of the template `source` stands for (the template registered under its
/// object's name), placed at a world position and rotation under `parent`, and returns the copy's
/// component of the same kind. Null (with the engine's error) when there is no such template.
template <class T>
T* InstantiateTemplate(const T* source, engine::Vector3 position, engine::Quaternion rotation,
                       engine::Transform* parent) {
    if (!source) return nullptr;
    engine::SceneObject* copy = engine::Templates::Instantiate(source->gameObject().name, position, rotation, parent, true);
    return copy ? copy->template GetComponentInChildren<T>(true) : nullptr;
}
