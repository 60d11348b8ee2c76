// The exchangeable blender model: blade, points and the glass of the stage.
#pragma once

#include <vector>

#include "data/Skin.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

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

    // ---- behaviour ----
    static const int TURNED_ON;
    static const int BLENDING;

    void Awake() override;
    /// Takes its renderers and override material, makes its effects and the stage's glass.
    void Setup(Blender* blender);
    /// Makes the glass from the template, or the stage's glass drawn with the level as seed.
    void SetupGlass(JuiceGlass* glassTemplate);
    /// Blade spin, swirl and sounds; every frame.
    void UpdateGraphics();
    void TurnOn();
    void TurnOff();
    void PlayBlendableEffects(engine::Color color);
    void StopBlendableEffects();
    void PlayStreamEffect(engine::Color color);
    void StopStreamEffect();
    /// Runs a juice splatter on a free splatter renderer (nothing when all are busy).
    void SpawnJuiceSplatter(engine::Color color);
    void EnableLightGoreEffects();
    void EnableHeavyGoreEffects();
    void StopGoreEffects();
    /// Clears the blendable particles and the stream (a new blendable hangs).
    void ClearEffects();
    /// Shown in the UI: without the blood splatter.
    void SetupForUI(int renderQueue, std::shared_ptr<engine::Material> overrideMaterial, bool changeRenderQ) override;

private:
    void RefreshSwirlColor();
    engine::Sequence SplatterSequence(engine::Ref<engine::Renderer> splatter, engine::Color color);
};
