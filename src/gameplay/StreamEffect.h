// A particle stream that lands on a floor: the blender's pour and the customer's puke.
#pragma once

#include "foundation/GameEffect.h"
#include "platform/SceneObject.h"

/// A stream effect template's root component.
class StreamEffect : public GameEffect {
public:
    /// Where the stream lands; moved to the juice surface while pouring.
    engine::Transform* floor = nullptr;
};
