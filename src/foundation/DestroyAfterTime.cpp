/*
 * Adds up scaled or unscaled frame time and destroys its object once the total exceeds the limit.
 */
#include "foundation/DestroyAfterTime.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"

void DestroyAfterTime::Update() {
    t += useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (t > time) engine::Destroy(&gameObject());
}
