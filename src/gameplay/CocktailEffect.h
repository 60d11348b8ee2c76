// The unlockable particle effect the player puts on a finished drink.
#pragma once

#include <memory>
#include <vector>

#include "data/IUnlockable.h"
#include "foundation/GameEffect.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// A declaration is enough here, since the class only holds a shared pointer to it.
class AudioGroup;

/// A cocktail effect template's root component.
class CocktailEffect : public GameEffect, public IUnlockable {
public:
    SpriteName stageBackground;
    SpriteName uiIcon;
    SpriteName whiteIcon;
    // From here to luckyWheelScale, the values are template data that the getters below pass on
    // unchanged.
    bool isUnlockedFromStart = false;
    int unlockablePrice = 0;
    bool isProgressionUnlockOnly = false;
    float luckyWheelWeight = 1;
    engine::Vector3 luckyWheelScale{1, 1, 1};
    // Null entries are allowed and skipped.
    std::vector<engine::Ref<engine::SceneObject>> enableObjectsAterTime;
    // Played on top of the common appearance sound, not instead of it; null leaves just the common
    // one.
    std::shared_ptr<AudioGroup> appearSoundEffect;
    // Seconds between hiding and showing the objects above.
    float enableObjectsTimer = 0.3f;

    // The object's name is the unlockable's identity, so renaming the template changes the name it
    // is found by.
    std::string GetNameOfUnlockable() const override { return gameObject().name; }
    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::CocktailEffect; }
    bool GetIsUnlockedFromStart() const override { return isUnlockedFromStart; }
    int GetUnlockablePrice() const override { return unlockablePrice; }
    float GetLuckyWheelWeight() const override { return luckyWheelWeight; }
    // The effect names no wheel sprites of its own, so both getters return a default value.
    SpriteName GetLuckyWheelBgSprite() const override { return {}; }
    SpriteName GetLuckyWheelPrizeSprite() const override { return {}; }
    SpriteName GetShadowIcon() const override { return whiteIcon; }
    engine::Vector3 GetLuckyWheelScale() const override { return luckyWheelScale; }
    engine::Vector3 GetLuckyWheelRotation() const override { return {}; }
    engine::Vector3 GetLuckyWheelPosition() const override { return {}; }
    // Shares luckyWheelScale with GetLuckyWheelScale, so one edit changes both.
    engine::Vector3 GetLuckyWheelPrizeScale() const override { return luckyWheelScale; }
    engine::Vector3 GetProgressionRewardScale() const override { return {1, 1, 1}; }
    bool ShowInInventory() const override { return false; }
    bool IsSpecial() const override { return false; }
    bool IsProgressionUnlockOnly() const override { return isProgressionUnlockOnly; }

    // ---- behaviour ----
    /// Creation: hides the delayed objects and shows them after the timer (with its sound during
    /// the decoration).
    void Awake() override;

private:
    // Started once per Awake; it reads the game state at its beginning and not again after the
    // wait.
    engine::Sequence AppearSequence();
};
