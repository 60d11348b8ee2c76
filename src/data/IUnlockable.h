// What every prize, skin and item the player can own answers, and the kinds of unlockables.
#pragma once

#include <string>

#include "platform/Math.h"

/// Kinds of unlockables; stored as integers in the save file, so the values never change.
enum class UnlockableType {
    None = 0,
    Hand = 1,
    Blender = 2,
    Blendable = 3,
    Table = 4,
    Glass = 5,
    Money = 6,
    DecorStraw = 7,
    DecorUmbrella = 8,
    DecorSlice = 9,
    CocktailEffect = 10,
    AnyGlassDecoration = 11,  ///< Only a lookup key: any of the three decoration kinds.
    FreeSpin = 12,
};

/// The enumeration name of a type ("Blender"); the number as text for values outside the list.
std::string UnlockableTypeName(UnlockableType type);
/// The type whose enumeration name is exactly `name`; false when there is none.
bool TryParseUnlockableType(const std::string& name, UnlockableType& out);

/// Sprites are referenced by name; the empty name is "no sprite".
using SpriteName = std::string;

/// The contract of everything that can be unlocked, won or offered. An unlockable is identified
/// by its name together with its type.
class IUnlockable {
public:
    virtual ~IUnlockable() = default;

    virtual std::string GetNameOfUnlockable() const = 0;
    virtual UnlockableType GetTypeOfUnlockable() const = 0;
    /// Owned without being won.
    virtual bool GetIsUnlockedFromStart() const = 0;
    /// Price in money; for a money prize, its amount.
    virtual int GetUnlockablePrice() const = 0;
    /// Weight of the item in weighted wheel choices.
    virtual float GetLuckyWheelWeight() const = 0;
    virtual SpriteName GetLuckyWheelBgSprite() const = 0;
    virtual SpriteName GetLuckyWheelPrizeSprite() const = 0;
    /// Silhouette icon for locked displays; may be empty.
    virtual SpriteName GetShadowIcon() const = 0;
    virtual engine::Vector3 GetLuckyWheelScale() const = 0;
    /// Euler angles in degrees.
    virtual engine::Vector3 GetLuckyWheelRotation() const = 0;
    virtual engine::Vector3 GetLuckyWheelPosition() const = 0;
    virtual engine::Vector3 GetLuckyWheelPrizeScale() const = 0;
    virtual engine::Vector3 GetProgressionRewardScale() const = 0;
    virtual bool ShowInInventory() const = 0;
    virtual bool IsSpecial() const = 0;
    /// Only the level-progression cycle may award it.
    virtual bool IsProgressionUnlockOnly() const = 0;
};

/// Small questions about unlockables.
class IUnlockableExt {
public:
    /// True for money prizes.
    static bool IsMoney(const IUnlockable& u) { return u.GetTypeOfUnlockable() == UnlockableType::Money; }
};

/// Identity of unlockables: the same name (exact) and the same type.
inline bool SameUnlockable(const IUnlockable& a, const IUnlockable& b) {
    return a.GetTypeOfUnlockable() == b.GetTypeOfUnlockable() && a.GetNameOfUnlockable() == b.GetNameOfUnlockable();
}
