// The holder under the hand that carries the blendable of the current task: which blendable it
// shows, how far it has been cut, its score, its height and how far below the holder it hangs.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"

class BlendableSkin;
class Vegetable;

class BlendableObject : public engine::Component {
public:
    bool blended = false;
    float cutAmount = 0;
    float unclampedCutAmount = 0;
    float perfectCutAmount = 0;
    std::shared_ptr<Vegetable> sourceBlendable;
    engine::Ref<BlendableSkin> skin;
    /// Distance from the skin's origin down to its bottom point.
    float height = 0;
    /// How far the skin's top point hangs below the holder.
    float handBlendableOffset = 0;

    void Awake() override;

    /// Takes the offered blendable with this index and hangs it.
    void Setup(int blendableId);
    /// Replaces the skin by a fresh copy of the template, hung at this task's offset.
    void SetSkin(BlendableSkin* skinTemplate);
    /// Marks the whole blendable as having passed the blade.
    void GetBlendedCompletely();
    /// The hanging offset for a blendable at a level, stage and task: seeded, so a replayed task
    /// hangs the same way, and leaves the shared generator as it found it.
    static float DrawHangingOffset(const Vegetable& blendable, int overallLevel, int stageIndex, int blendedCount);
};
