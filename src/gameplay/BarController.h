// The bar around the counter: customer view points and the upgradable fixtures that earn money.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

class Customer;

/// The definition of a bar fixture: its income and its upgrade levels.
class UpgradableData : public engine::Object {
public:
    enum class IncomeType { Add = 0, Increase = 1 };
    /// One level of a fixture.
    struct UpgradeLevel {
        float incomeModifier = 0;
        /// The price of reaching this level.
        int price = 0;
        /// Template name of the model shown at this level.
        std::string levelModel;
        /// Template name of the background pattern of this level; empty for none.
        std::string backgroundPattern;
    };

    IncomeType incomeType = IncomeType::Add;
    float baseIncome = 1;
    std::vector<UpgradeLevel> upgradeLevels;
};

/// One upgradable fixture of the bar.
class Upgradable : public engine::Component {
public:
    engine::Transform* skinHolder = nullptr;
    engine::Transform* uiElementPoint = nullptr;
    std::shared_ptr<UpgradableData> data;
    int level = 0;
    std::int64_t lastTimeCollected = 0;

    /// The price of the next level; 0 at the last level (or without data).
    int GetUpgradePrice() const {
        const std::size_t next = level < 0 ? 0 : static_cast<std::size_t>(level) + 1;
        return data && next < data->upgradeLevels.size() ? data->upgradeLevels[next].price : 0;
    }
};

/// The bar template's root component.
class BarController : public engine::Component {
public:
    enum class BarMode { None = -1, Game = 0, Upgrade = 1 };

    engine::Transform* day2Customer1StartPoint = nullptr;
    engine::Transform* day2Customer2StartPoint = nullptr;
    std::vector<engine::Transform*> customerBarViewPoints;
    std::vector<engine::Transform*> customerGameViewPoints;
    engine::Transform* upgradeEffectsHolder = nullptr;
    engine::Transform* randomOfferSpawnPoint = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> hideInGameMode;
    engine::Ref<Upgradable> barSlot;
    engine::Ref<Upgradable> barRoofSlot;
    std::vector<engine::Ref<Upgradable>> tableSlots;
    std::vector<engine::Ref<Upgradable>> upgradables;
    engine::Ref<Upgradable> selectedUpgardable;
    engine::Ref<Upgradable> cheapestUpgradable;
    std::vector<engine::Ref<Customer>> barSceneCustomers;
    std::vector<engine::Ref<Upgradable>> incomeIncreasers;
    BarMode mode = BarMode::None;
    bool initialized = false;

    // ---- behaviour ----
    // The bar's modes, shelves and patterns come with the bar work; until then these do nothing.
    void SetBarMode(BarMode /*barMode*/) {}
    void UpdateShelfStatus() {}
    void SetGradablePatternsIfMissing() {}
};
