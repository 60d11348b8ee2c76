#include "platform/Physics.h"

#include "platform/SceneObject.h"

namespace engine {

void Physics::DeliverCollision(SceneObject& object, const Collision& collision) {
    if (!object.activeInHierarchy()) return;
    // A listener may add or remove components; work on a snapshot of handles.
    std::vector<Ref<Component>> targets;
    for (const auto& component : object.components()) targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets) {
        Component* c = target.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        if (auto* listener = dynamic_cast<CollisionListener*>(c)) listener->OnCollisionEnter(collision);
    }
}

}  // namespace engine
