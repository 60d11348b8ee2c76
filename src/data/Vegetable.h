// Blendable definitions: a fruit, vegetable, sweet, piece of meat or special item that can be blended.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "foundation/Ranges.h"
#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/Object.h"

class BlendableSkin;
class GameEffect;

/// One blendable: its skins, juice colours, icons, blend timing and hanging range. Copies made at
/// run time (a rotten instance for a customer) are plain value copies with their own identity.
class Vegetable : public engine::Object, public IUnlockable {
public:
    /// The inventory groups blendables by category.
    enum class Category { Vegetables = 0, Fruit = 1, Sweets = 2, Meat = 3, Robot = 4, Witch = 5, Yeti = 6, Adolfo = 7 };

    Vegetable() = default;
    /// A copy of every field and the name, as a new object.
    Vegetable(const Vegetable& other);
    Vegetable& operator=(const Vegetable&) = delete;

    std::string displayName;
    float price = 0;
    bool alwaysUnlocked = false;
    bool isSpecial = false;
    bool isProgressionUnlockOnly = false;
    engine::Vector3 luckyWheelIconPosition{0, 0.12f, 0};
    engine::Vector3 luckyWheelIconRotation{0, 0, 35};
    engine::Vector3 luckyWheelIconScale{1, 1, 1};
    engine::Vector3 luckyWheelPrizeIconScale{1, 1, 1};
    engine::Ref<BlendableSkin> skin;
    engine::Ref<BlendableSkin> rottenSkin;
    engine::Ref<GameEffect> blendingEffect;
    engine::Color color = engine::Color::yellow();
    engine::Color rottenColor = engine::Color::yellow();
    engine::Color effectsColor = engine::Color::yellow();
    SpriteName uiIcon;
    SpriteName rottenUiIcon;
    SpriteName luckyWheelUiIcon;
    bool useDefaultCurve = true;
    engine::AnimationCurve blendingCurve;
    float blendTimeMultiplier = 1;
    float rottenBlendTimeMultiplier = 1;
    bool useRemoteHandCutSpeeds = true;
    RangeF handCutSpeedRange{0.01f, 10};
    RangeF handOffsetRange{0, 0.2f};
    bool isInstanceRotten = false;
    Category category = Category::Vegetables;
    bool showInInventory = true;

    /// The rotten skin for a rotten copy that has one, else the normal skin.
    BlendableSkin* GetSkin() const;
    /// The rotten icon for a rotten copy that has one, else the normal icon.
    SpriteName GetUiIcon() const;
    /// The rotten colour when asked or when this is a rotten copy, else the juice colour.
    engine::Color GetColor(bool forceRotten) const;
    /// True when a rotten skin is set.
    bool HasRottenSkin() const { return static_cast<bool>(rottenSkin); }

    std::string GetNameOfUnlockable() const override;
    UnlockableType GetTypeOfUnlockable() const override;
    bool GetIsUnlockedFromStart() const override;
    int GetUnlockablePrice() const override { return 0; }
    float GetLuckyWheelWeight() const override;
    SpriteName GetLuckyWheelBgSprite() const override { return luckyWheelUiIcon.empty() ? uiIcon : luckyWheelUiIcon; }
    SpriteName GetLuckyWheelPrizeSprite() const override { return uiIcon; }
    SpriteName GetShadowIcon() const override { return GetUiIcon(); }
    engine::Vector3 GetLuckyWheelScale() const override { return luckyWheelIconScale; }
    engine::Vector3 GetLuckyWheelRotation() const override { return luckyWheelIconRotation; }
    engine::Vector3 GetLuckyWheelPosition() const override { return luckyWheelIconPosition; }
    engine::Vector3 GetLuckyWheelPrizeScale() const override { return luckyWheelPrizeIconScale; }
    engine::Vector3 GetProgressionRewardScale() const override { return {1, 1, 1}; }
    bool ShowInInventory() const override { return showInInventory; }
    bool IsSpecial() const override { return isSpecial; }
    bool IsProgressionUnlockOnly() const override { return isProgressionUnlockOnly; }

    /// Tidies the values the way the editor does after an edit: display name, price, hanging range
    /// into [-10, 10] and ordered, blend-time multiplier into [0.01, 100].
    void OnValidate();
};

/// A plain list asset of blendable definitions.
class VegetableCollection : public engine::Object {
public:
    std::vector<std::shared_ptr<Vegetable>> items;
    /// Removes repeated entries, keeping each definition's first position.
    void OnValidate();
};

/// Display names of blendable categories.
class VegetableCategoryExt {
public:
    /// The catalogue's display name for the category, else its enumeration name.
    static std::string ToLocalizedString(Vegetable::Category category);
    /// The enumeration name ("Fruit").
    static std::string Name(Vegetable::Category category);
};
