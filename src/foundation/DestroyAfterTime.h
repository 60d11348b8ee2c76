#pragma once
// A component that destroys its own object once its time has run out.

#include "platform/Component.h"

/// Counts frame time and destroys its scene object once more than `time` seconds have passed.
class DestroyAfterTime : public engine::Component {
public:
    /// Seconds to live.
    float time = 1;
    /// Counts real time instead of scaled time.
    bool useUnscaledTime = false;
    /// Seconds counted so far.
    float t = 0;

    void Update() override;
};
