// The 3D skin of a blendable: its cut points and perfect band.
#pragma once

#include "data/Skin.h"

class BlendableObject;
class GameEffect;
namespace engine {
class Animator;
class Material;
class Renderer;
}  // namespace engine

/// A blendable skin template's root component.
class BlendableSkin : public Skin {
public:
    /// Triggers "Show", "Hide" and "Hide Unscaled".
    engine::Ref<engine::Animator> animator;
    /// The renderer of the cut shader.
    engine::Ref<engine::Renderer> renderer;
    /// That renderer's own material, kept at set-up.
    engine::Material* material = nullptr;
    engine::Transform* topPoint = nullptr;
    engine::Transform* bottomPoint = nullptr;
    /// Optional marker of the perfect band's centre.
    engine::Transform* perfectPoint = nullptr;
    /// The band values are read from the cut material when the skin is set up.
    bool usePerfectLine = false;
    float perfectPointLocal = -0.2f;
    float perfectAreaHeight = 0.2f;
    /// The rot particles of a rotten blendable; may be unset.
    engine::Ref<GameEffect> rottenEffect;
    engine::Ref<BlendableObject> owner;
    /// The dripping-juice effect made at set-up.
    engine::Ref<GameEffect> drippingJuice;
    bool showInInventory = true;

    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Blendable; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return false; }

    // ---- behaviour ----
    static const int SHOW;
    static const int HIDE;
    static const int HIDE_UNSCALED;

    /// Takes the cut material, reads the perfect band from it and makes the dripping juice.
    void Setup(BlendableObject* blendableOwner);
    /// Height of the perfect band; 0 without one.
    float GetPerfectAreaHeight() const;
    /// World height of the band's centre (moves the marker when there is one).
    float GetPerfectPointValue();
    /// Cut shader and dripping juice at the cut line.
    void RefreshGraphics();
    void DisableRottenEffect();
    void DisablePerfectLine();
    void Show();
    void Hide();
    void HideUnscaled();
};
