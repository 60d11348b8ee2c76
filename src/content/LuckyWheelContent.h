// The lucky wheels as authored content: one wheel per customer type in "lucky_wheels.json", with
// its money lists (names of the money prizes of "prizes.json"), its free-spin piece, its colours
// and its three sets of decorations; and the template that builds a wheel from one of them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class FreeSpinUnlockable;
class MoneyUnlockable;
namespace engine {
class SceneObject;
}

namespace content {

class Field;
struct ContentSet;
struct FreeSpinDef;
struct MoneyDef;

struct LuckyWheelDef {
    std::string name;
    int customerType = 0;
    std::vector<std::string> normalMoney, megaMoney;
    std::string freeSpinX3;
    engine::Color normalBackgroundColor = engine::Color::white();
    engine::Color megaBackgroundColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<std::string> pieces;
    std::string unlockedCaption;
    std::vector<std::string> normal1Decorations, normal2Decorations, megaDecorations;
};

/// The wheels of "lucky_wheels.json". Refuses, naming the file and the field, a wheel without
/// exactly six pieces, without a free-spin piece, with an empty money list, with an unknown
/// customer type or with a name that is not a money or free-spin prize of `prizes`.
/// `claimTemplateName` reserves each wheel's template name.
std::vector<LuckyWheelDef> ParseLuckyWheels(const Field& root, const ContentSet& prizes,
                                            const std::function<void(const Field&, const std::string&)>& claimTemplateName);

/// A new money prize made from its authored values.
std::shared_ptr<MoneyUnlockable> MakeMoney(const MoneyDef& def);
/// A new free-spin prize made from its authored values.
std::shared_ptr<FreeSpinUnlockable> MakeFreeSpin(const FreeSpinDef& def);

/// Builds the wheel `def` of `content` into a template's root object: the wheel, its six pieces,
/// the centre labels, the effects and the decoration sets. Each copy owns fresh prizes.
void BuildLuckyWheel(engine::SceneObject& root, const LuckyWheelDef& def, const ContentSet& content);

}  // namespace content
