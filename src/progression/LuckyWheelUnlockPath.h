// The authored orders in which the lucky wheel and the level-progression cycle hand out prizes.
#pragma once

#include <memory>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Object.h"

class Skin;

/// Spin sequences of the normal lucky wheel, each an ordered list of prizes.
class LuckyWheelUnlockPath : public engine::Object {
public:
    /// One spin sequence: catalogue prizes, blendable definitions or skin templates, in order.
    /// The catalogue owns every entry.
    struct ObjectList {
        std::vector<IUnlockable*> list;
    };

    std::vector<ObjectList> mainWheelUnlockables;
    /// Prizes made while reading a remote path; owned here.
    std::vector<std::shared_ptr<IUnlockable>> ownedPrizes;
};

/// The candidates for the reward at the end of each level-progression cycle, in order.
class LevelProgressionUnlockPath : public engine::Object {
public:
    std::vector<engine::Ref<Skin>> unlockPath;
};
