// A particle stream with a floor: the blender's pour and the customer's puke land on it.
#pragma once

#include "foundation/GameEffect.h"
#include "platform/SceneObject.h"

class StreamEffect : public GameEffect {
public:
    /// Where the stream lands.
    engine::Transform* floor = nullptr;
};
