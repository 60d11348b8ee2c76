// The customer lucky box's prize tables and draw weights in their remote JSON form. The
// level-complete screen takes these in as its nested record types.
#pragma once

#include <string>
#include <vector>

#include "data/IUnlockable.h"

/// A row of the small or the big prize table.
struct ChestPrize {
    UnlockableType type = UnlockableType::None;
    float weight = 0;
    int currencyAmount = 0;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("type", s.type);
        io("weight", s.weight);
        io("currencyAmount", s.currencyAmount);
    }
};

/// One draw of the chest sequence: a small prize or the best prize.
struct ChestPrizePick {
    enum class ChestPrizeType { Small = 0, Big = 1 };

    ChestPrizeType type = ChestPrizeType::Small;
    float weight = 0;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("type", s.type);
        io("weight", s.weight);
    }
};

/// Fixed chest contents for one level, in opening order.
struct ChestPickOverride {
    struct ChestPickOverrideContent {
        UnlockableType type = UnlockableType::None;
        std::string name;  ///< A catalogue name.
        int currencyAmount = 0;
        bool isBest = false;

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("type", s.type);
            io("name", s.name);
            io("currencyAmount", s.currencyAmount);
            io("isBest", s.isBest);
        }
    };

    int level = 0;
    std::vector<ChestPickOverrideContent> chests;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("level", s.level);
        io("chests", s.chests);
    }
};

/// Remote small or big prize table: {"prizes": [...]}.
struct ChestPrizes {
    std::vector<ChestPrize> prizes;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("prizes", s.prizes);
    }
};

/// Remote draw weights: {"picks": [...]}.
struct ChestPrizePicks {
    std::vector<ChestPrizePick> picks;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("picks", s.picks);
    }
};

/// Remote per-level overrides: {"overrides": [...]}.
struct ChestPrizeOverrides {
    std::vector<ChestPickOverride> overrides;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("overrides", s.overrides);
    }
};
