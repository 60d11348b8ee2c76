// The game's start-up initializer: reads the remote lists of the tuning record once per process
// and keeps them in static fields that outlive every reload of the scene "Game".
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/GameInitializer.h"
#include "progression/LuckyBoxRecords.h"

class GameLevel;
class PelmoraGameConfig;

class ZarnokInitializer : public GameInitializer {
public:
    /// The remote level set; empty when none was delivered or it did not convert.
    static inline std::vector<std::shared_ptr<GameLevel>> remoteGameLevels;
    /// Customers per in-game day over a cycle of days.
    static inline std::vector<int> dayCustomerRhythm;
    /// Level numbers at which a random offer is due.
    static inline std::vector<int> randomOfferRhythm;
    /// For levels past the authored list: 1 asks for a special customer, 0 for a normal one.
    static inline std::vector<int> generatorCustomerRhytm;
    /// Positions (1 to 11) of the lucky-wheel levels in the twelve-level cycle.
    static inline std::vector<int> luckyWheelRhytm;
    /// Remote lucky-box tables; absent unless a remote record was delivered.
    static inline std::optional<ChestPrizes> smallLuckyBoxChestPrizes;
    static inline std::optional<ChestPrizes> bigLuckyBoxChestPrizes;
    static inline std::optional<ChestPrizePicks> luckyBoxChestPrizePicks;
    static inline std::optional<ChestPrizeOverrides> luckyBoxChestPrizeOverrides;

    /// Reads every remote list from the SDK's current tuning record (GatherRemoteLists).
    void InitializeGameBeforeLoading() override;

    /// Reads every remote list from the given tuning record, in start-up order: level set, day
    /// rhythm, lucky-wheel path, level-progression path, generator rhythm, lucky-wheel rhythm,
    /// lucky-box tables, random-offer rhythm. Never throws.
    static void GatherRemoteLists(const PelmoraGameConfig& config);

    /// Every static field back to its value at process start (tests only).
    static void ResetForTests();

private:
    static void GatherJsonLevelSet(const PelmoraGameConfig& config);
    static void GatherDayCustomerRhythm(const PelmoraGameConfig& config);
    static void GatherLuckyWheelUnlockPath(const PelmoraGameConfig& config);
    static void GatherLevelProgressionUnlockPath(const PelmoraGameConfig& config);
    static void GatherGeneratorCustomerRhytm(const PelmoraGameConfig& config);
    static void GatherLuckyWheelRhytm(const PelmoraGameConfig& config);
    static void GatherLuckyBoxData(const PelmoraGameConfig& config);
    static void GatherRandomOfferRhythm(const PelmoraGameConfig& config);
};
