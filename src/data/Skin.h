// The base of every exchangeable model the player can own: hand, blender, blendable, table, glass.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

/// A skin template's root component; its unlockable name is its scene object's name.
class Skin : public engine::Component, public IUnlockable {
public:
    bool isUnlockedFromStart = false;
    float luckyWheelWeight = 1;
    int unlockablePrice = 0;
    bool isProgressionUnlockOnly = false;
    SpriteName luckyWheelSprite;
    SpriteName luckyWheelPrizeSprite;
    engine::Vector3 luckyWheelPosition{0, 0.12f, 0};
    engine::Vector3 luckyWheelRotation{0, 0, 35};
    engine::Vector3 luckyWheelScale{1, 1, 1};
    engine::Vector3 luckyWheelPrizeScale{1, 1, 1};
    engine::Vector3 progressionRewardScale{1, 1, 1};
    /// The pose of the skin when it is shown as a reward.
    engine::Vector3 rewardScreenPosition{0, 2, 0};
    engine::Vector3 rewardScreenRotation{340, 0, 0};
    engine::Vector3 rewardScreenScale{1, 1, 1};
    /// The name the reward screen shows under the skin; may be empty.
    std::string rewardDisplayName;
    /// Points inside the skin's own tree that bound the reward fill.
    engine::Transform* skinFillTopPoint = nullptr;
    engine::Transform* skinFillBottomPoint = nullptr;
    /// Where the level-complete screen places the fill percentage.
    engine::Transform* percentPoint = nullptr;
    std::vector<engine::Ref<engine::Renderer>> shadowRenderers;
    /// The renderer that shows the reward fill; may be unset.
    engine::Ref<engine::Renderer> skinFillRenderer;

    // Kept at run time.
    engine::Transform* cachedTransform = nullptr;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    /// The renderers' own materials gathered by SetupForUI; a slot that is later replaced leaves
    /// its entry empty instead of dangling.
    std::vector<std::weak_ptr<engine::Material>> meshMaterials;

    /// Creation step: caches the own transform. Subclasses extend it and call this first.
    void Awake() override;
    /// A copy of a live skin points its points into its own tree; it has gathered no materials
    /// yet. Subclasses extend it and call this first.
    void OnCopied(const engine::ObjectCopies& copies) override;

    /// Sets the reward fill level ("_FillAmount") on the fill renderer's own material.
    void AddProgress(float amount);
    /// Readies the fill renderer for the reward screen and fills it to startValue (an empty fill
    /// below the bottom when startValue is 0 or less); false without a fill renderer.
    bool SetupForRewardScreen(float startValue, engine::Transform* streamEffectParent);
    /// Collects every renderer of the skin's tree into `renderers`. Subclasses may extend it.
    virtual void SetupRenderers();
    /// Prepares the skin for display in the UI: optional override material on every renderer but
    /// the fill and shadow ones, their own materials gathered into meshMaterials, and optionally
    /// the render queue.
    virtual void SetupForUI(int renderQueue, std::shared_ptr<engine::Material> overrideMaterial, bool changeRenderQ);
    /// The gathered materials still held by their renderers.
    std::vector<engine::Material*> GetMeshMaterials() const;
    /// Sets "_Visibility" on every gathered material.
    void SetVisibility(float alpha);

    std::string GetNameOfUnlockable() const override { return gameObject().name; }
    UnlockableType GetTypeOfUnlockable() const override = 0;
    bool GetIsUnlockedFromStart() const override { return isUnlockedFromStart; }
    int GetUnlockablePrice() const override { return unlockablePrice; }
    float GetLuckyWheelWeight() const override { return luckyWheelWeight; }
    SpriteName GetLuckyWheelBgSprite() const override { return luckyWheelSprite; }
    SpriteName GetLuckyWheelPrizeSprite() const override { return luckyWheelPrizeSprite; }
    SpriteName GetShadowIcon() const override { return luckyWheelPrizeSprite; }
    engine::Vector3 GetLuckyWheelScale() const override { return luckyWheelScale; }
    engine::Vector3 GetLuckyWheelRotation() const override { return luckyWheelRotation; }
    engine::Vector3 GetLuckyWheelPosition() const override { return luckyWheelPosition; }
    engine::Vector3 GetLuckyWheelPrizeScale() const override { return luckyWheelPrizeScale; }
    engine::Vector3 GetProgressionRewardScale() const override { return progressionRewardScale; }
    bool ShowInInventory() const override = 0;
    bool IsSpecial() const override = 0;
    bool IsProgressionUnlockOnly() const override { return isProgressionUnlockOnly; }
};
