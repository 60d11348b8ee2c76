/*
 * Translates unlockable types to names and back by scanning one shared table, which keeps both
 * directions in agreement.
 */
#include "data/IUnlockable.h"

#include <array>
#include <utility>

namespace {
// A new type needs a row here and a larger array size. The size must match the rows, because a
// surplus element would hold a null name.
constexpr std::array<std::pair<UnlockableType, const char*>, 13> TYPE_NAMES{{
    {UnlockableType::None, "None"},
    {UnlockableType::Hand, "Hand"},
    {UnlockableType::Blender, "Blender"},
    {UnlockableType::Blendable, "Blendable"},
    {UnlockableType::Table, "Table"},
    {UnlockableType::Glass, "Glass"},
    {UnlockableType::Money, "Money"},
    {UnlockableType::DecorStraw, "DecorStraw"},
    {UnlockableType::DecorUmbrella, "DecorUmbrella"},
    {UnlockableType::DecorSlice, "DecorSlice"},
    {UnlockableType::CocktailEffect, "CocktailEffect"},
    {UnlockableType::AnyGlassDecoration, "AnyGlassDecoration"},
    {UnlockableType::FreeSpin, "FreeSpin"},
}};
}  // namespace

std::string UnlockableTypeName(UnlockableType type) {
    for (const auto& [value, name] : TYPE_NAMES)
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

// The match is case-sensitive, and out is left untouched on failure. Numbers that
// UnlockableTypeName gives for unlisted values are not parsed back.
bool TryParseUnlockableType(const std::string& name, UnlockableType& out) {
    for (const auto& [value, text] : TYPE_NAMES)
        if (name == text) {
            out = value;
            return true;
        }
    return false;
}
