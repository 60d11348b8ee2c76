#pragma once
// Shows or hides optional scene parts: authored layouts may leave any of them out.

#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace objects {

/// Shows or hides the object of a component handle; nothing for an absent one.
template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
    if (ref) ref->gameObject().SetActive(shown);
}
/// Shows or hides an object; nothing for an absent one.
inline void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace objects
