// The exchangeable blender model: blade, points and the glass of the stage.
#pragma once

#include <vector>

#include "data/Skin.h"
#include "platform/Math.h"

class Blender;
class GameEffect;
class JuiceGlass;
class StreamEffect;
namespace engine {
class Animator;
class Renderer;
}  // namespace engine

/// A blender skin template's root component.
class BlenderSkin : public Skin {
public:
    enum class Category { Simple = 0, Special = 1 };
    static constexpr float MAX_BLADE_SPIN_SPEED = 2000;

    /// The hand's rest height and the glass lift's reference.
    engine::Transform* topPoint = nullptr;
    /// The cutting height.
    engine::Transform* bladePoint = nullptr;
    engine::Transform* lowestPoint = nullptr;
    /// Where the juice stream starts.
    engine::Transform* streamPoint = nullptr;
    /// Booleans "TurnedOn" and "Blending".
    engine::Ref<engine::Animator> animator;
    /// The transform that spins.
    engine::Transform* blade = nullptr;
    engine::Ref<engine::Renderer> bladeRenderer;
    engine::Ref<engine::Renderer> bladeSwirlRenderer;
    engine::Ref<engine::Renderer> bloodSplatterRenderer;
    std::vector<engine::Ref<engine::Renderer>> juiceSplatterRenderers;
    engine::Ref<JuiceGlass> glass;
    engine::Ref<Blender> owner;
    // Effect instances made when the skin is set up.
    engine::Ref<GameEffect> lightGoreEffects;
    engine::Ref<GameEffect> heavyGoreEffects;
    engine::Ref<GameEffect> vegetableEffects;
    engine::Ref<StreamEffect> streamEffect;
    float bladeSpinRot = 0;
    float bladeSpinSpeed = 0;
    engine::Color swirlOffColor{1, 1, 1, 0};
    engine::Color swirlOnColor{1, 1, 1, 1};
    Category category = Category::Simple;
    bool showInInventory = true;

    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Blender; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return false; }
};
