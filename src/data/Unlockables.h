// The decoration unlockable, the money and free-spin prizes, and small helpers on unlockable types.
#pragma once

#include <memory>
#include <string>

#include "data/IUnlockable.h"
#include "gameplay/DecorationCollection.h"
#include "platform/Component.h"

/// Marks a decoration template (straw, umbrella, slice) as an unlockable.
class UnlockableTag : public engine::Component, public IUnlockable {
public:
    /// How the inventory groups decorations.
    enum class Category { Slices = 0, Umbrellas = 1, Specials = 2 };

    std::string unlockableName;
    UnlockableType unlockableType = UnlockableType::None;
    bool isUnlockedFromStart = false;
    bool isProgressionUnlockOnly = false;
    float luckyWheelWeight = 1;
    SpriteName luckyWheelSprite;
    SpriteName luckyWheelPrizeSprite;
    SpriteName whiteIcon;
    engine::Vector3 luckyWheelScale{1, 1, 1};
    engine::Vector3 luckyWheelPrizeScale{1, 1, 1};
    int decorationPrice = 0;
    Category category = Category::Slices;
    bool showInInventory = true;
    bool isSpecial = false;

    /// The decoration kind of this tag; throws std::logic_error for a tag of another type.
    DecorationCollection::DecorType GetDecorType() const;

    std::string GetNameOfUnlockable() const override;
    UnlockableType GetTypeOfUnlockable() const override { return unlockableType; }
    bool GetIsUnlockedFromStart() const override { return isUnlockedFromStart; }
    int GetUnlockablePrice() const override { return decorationPrice; }
    float GetLuckyWheelWeight() const override { return luckyWheelWeight; }
    SpriteName GetLuckyWheelBgSprite() const override { return luckyWheelSprite; }
    SpriteName GetLuckyWheelPrizeSprite() const override { return luckyWheelPrizeSprite; }
    SpriteName GetShadowIcon() const override { return whiteIcon; }
    engine::Vector3 GetLuckyWheelScale() const override { return luckyWheelScale; }
    engine::Vector3 GetLuckyWheelRotation() const override { return {}; }
    engine::Vector3 GetLuckyWheelPosition() const override { return {}; }
    engine::Vector3 GetLuckyWheelPrizeScale() const override { return luckyWheelPrizeScale; }
    engine::Vector3 GetProgressionRewardScale() const override { return {1, 1, 1}; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return isSpecial; }
    bool IsProgressionUnlockOnly() const override { return isProgressionUnlockOnly; }

    /// Tidies the values the way the editor does after an edit (price at least 0).
    void OnValidate();
};

/// A money prize: an authored asset, or made in code for chest and cycle prizes.
class MoneyUnlockable : public IUnlockable {
public:
    MoneyUnlockable() = default;
    /// A prize of `amount` with a wheel weight, the other fields at their defaults.
    MoneyUnlockable(int amount, float luckyWheelWeight) : amount(amount), luckyWheelWeight(luckyWheelWeight) {}

    /// The asset's name (authoring only; the unlockable name is always "MoneyUnlockable").
    std::string name;
    int amount = 0;
    float luckyWheelWeight = 1;
    engine::Vector3 luckyWheelPosition{0, -0.1f, 0};
    engine::Vector3 luckyWheelRotation{0, 0, 0};
    engine::Vector3 luckyWheelScale{1, 1, 1};
    engine::Vector3 luckyWheelPrizeScale{1, 1, 1};
    SpriteName luckyWheelSprite;
    SpriteName luckyWheelPrizeSprite;
    SpriteName whiteIcon;
    bool isSingleOnNormalLuckyWheel = false;
    bool isSingleOnMegaLuckyWheel = false;

    std::string GetNameOfUnlockable() const override { return "MoneyUnlockable"; }
    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::Money; }
    bool GetIsUnlockedFromStart() const override { return false; }
    int GetUnlockablePrice() const override { return amount; }
    float GetLuckyWheelWeight() const override { return luckyWheelWeight; }
    /// The own sprite, else the catalogue's money wheel icon.
    SpriteName GetLuckyWheelBgSprite() const override;
    /// The own sprite, else the catalogue's money prize icon.
    SpriteName GetLuckyWheelPrizeSprite() const override;
    SpriteName GetShadowIcon() const override { return whiteIcon; }
    engine::Vector3 GetLuckyWheelScale() const override { return luckyWheelScale; }
    engine::Vector3 GetLuckyWheelRotation() const override { return luckyWheelRotation; }
    engine::Vector3 GetLuckyWheelPosition() const override { return luckyWheelPosition; }
    engine::Vector3 GetLuckyWheelPrizeScale() const override { return luckyWheelPrizeScale; }
    engine::Vector3 GetProgressionRewardScale() const override { return {1, 1, 1}; }
    bool ShowInInventory() const override { return false; }
    bool IsSpecial() const override { return false; }
    bool IsProgressionUnlockOnly() const override { return false; }
};

/// A prize of free lucky-wheel spins.
class FreeSpinUnlockable : public IUnlockable {
public:
    FreeSpinUnlockable() = default;
    /// A prize of `spinCount` spins (not clamped), the other fields at their defaults.
    explicit FreeSpinUnlockable(int spinCount) : spinCount(spinCount) {}

    /// The asset's name (authoring only; the unlockable name is always "FreeSpinUnlockable").
    std::string name;
    int spinCount = 1;
    engine::Vector3 luckyWheelPosition{0, -0.1f, 0};
    engine::Vector3 luckyWheelRotation{0, 0, 0};
    engine::Vector3 luckyWheelScale{1, 1, 1};
    engine::Vector3 luckyWheelPrizeScale{1, 1, 1};
    SpriteName luckyWheelBgSprite;
    SpriteName luckyWheelPrizeSprite;

    std::string GetNameOfUnlockable() const override { return "FreeSpinUnlockable"; }
    UnlockableType GetTypeOfUnlockable() const override { return UnlockableType::FreeSpin; }
    bool GetIsUnlockedFromStart() const override { return false; }
    int GetUnlockablePrice() const override { return 0; }
    float GetLuckyWheelWeight() const override { return 1; }
    /// The own sprite, else the catalogue's money wheel icon.
    SpriteName GetLuckyWheelBgSprite() const override;
    /// The own sprite, else the catalogue's money prize icon.
    SpriteName GetLuckyWheelPrizeSprite() const override;
    SpriteName GetShadowIcon() const override { return {}; }
    engine::Vector3 GetLuckyWheelScale() const override { return luckyWheelScale; }
    engine::Vector3 GetLuckyWheelRotation() const override { return luckyWheelRotation; }
    engine::Vector3 GetLuckyWheelPosition() const override { return luckyWheelPosition; }
    engine::Vector3 GetLuckyWheelPrizeScale() const override { return luckyWheelPrizeScale; }
    engine::Vector3 GetProgressionRewardScale() const override { return {1, 1, 1}; }
    bool ShowInInventory() const override { return false; }
    bool IsSpecial() const override { return false; }
    bool IsProgressionUnlockOnly() const override { return false; }

    /// Tidies the values the way the editor does after an edit (at least one spin).
    void OnValidate();
};

/// Helpers on unlockable types.
class UnlockableTypeExt {
public:
    /// Straw, umbrella or slice for the three decoration types; None for every other type.
    static DecorationCollection::DecorType GetDecorType(UnlockableType type);
    /// True exactly for the three decoration types.
    static bool IsDecoration(UnlockableType type);
};

/// Display names of decoration categories.
class UnlockableTagCategoryExt {
public:
    /// The catalogue's display name for the category, else its enumeration name.
    static std::string ToLocalizedString(UnlockableTag::Category category);
};
