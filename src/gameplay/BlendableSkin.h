// The 3D skin of a blendable: its cut points and perfect band.
#pragma once

#include "data/Skin.h"

class BlendableObject;

/// A blendable skin template's root component.
class BlendableSkin : public Skin {
public:
    engine::Transform* topPoint = nullptr;
    engine::Transform* bottomPoint = nullptr;
    /// Optional marker of the perfect band's centre.
    engine::Transform* perfectPoint = nullptr;
    /// The band values are read from the cut material when the skin is set up.
    bool usePerfectLine = false;
    float perfectPointLocal = -0.2f;
    float perfectAreaHeight = 0.2f;
    engine::Ref<BlendableObject> owner;
    bool showInInventory = true;

    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Blendable; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return false; }
};
