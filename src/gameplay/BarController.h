// The bar around the counter: customer view points, the upgradable fixtures that earn money over
// real time, the patrons at the upgraded tables, and the switch between the game view and the
// upgrade view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/SceneOrder.h"
#include "gameplay/UpgradeSlotView.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

class Customer;
class GameEffect;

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

/// The income arithmetic of the fixtures, apart from the clock and the scene.
class BarIncome {
public:
    /// What a generator has earned since its last collection.
    struct Generated {
        double amount = 0;        ///< Money earned: at most one period's worth, negative for a future time.
        double secondsSpent = 0;  ///< Seconds into the running period; 0 once a whole period passed.
    };
    /// The earnings of a fixture with `income` per period and the bar's increase in percent, `now`
    /// and `lastCollected` in UTC ticks. A gather time of 0 or less uses the default (one warning);
    /// ticks so far apart that their difference overflows count as the farthest time.
    static Generated Calculate(float income, float increasePercent, std::int64_t nowTicks, std::int64_t lastCollected,
                               std::int64_t gatherTime);
    /// The income period in seconds from the tuning record (the default when it is 0 or less).
    static std::int64_t GatherTime();
    /// The whole seconds from `from` to `to` in UTC ticks, saturated instead of overflowing.
    static std::int64_t SecondsBetween(std::int64_t from, std::int64_t to);
    /// A time left as total minutes and seconds: "mm:ss" with the minutes not wrapping at an hour.
    static std::string FormatTimeLeft(std::int64_t seconds);
    /// The time left to the next payout (the last collection plus one period, in whole seconds) as
    /// FormatTimeLeft; empty when less than a second is left.
    static std::string TimeLeftText(std::int64_t nowTicks, std::int64_t lastCollected, std::int64_t gatherTime);
};

/// The background pattern of one fixture level: the colour the scene is covered with and the
/// pattern meshes that fade with the cover.
class BackgroundPattern : public engine::Component {
public:
    /// The background colour that goes with this pattern.
    engine::Color color = engine::Color::white();
    std::vector<engine::Ref<engine::Renderer>> renderers;
    /// The private copy every renderer of the pattern draws with.
    std::shared_ptr<engine::Material> material;
    engine::Color startColor = engine::Color::white();

    /// Gives every renderer one private copy of the first renderer's material.
    void Setup();
    /// The private material's colour with its alpha multiplied by `alpha`.
    void SetAlpha(float alpha);
};

/// The component of a fixture's model: which renderers highlight the selection, which objects show
/// only outside the game view, and the cloud renderers.
class BarEnvironmentSkinController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Renderer>> highlightRenderers;
    std::vector<engine::Ref<engine::SceneObject>> objectsToHide;
    std::vector<engine::Ref<engine::Renderer>> cloudRenderers;
    /// Every other renderer of the model (collected by SetEnvMaterial).
    std::vector<engine::Ref<engine::Renderer>> renderers;

    /// Collects the model's other renderers and gives them `envMaterial`, the clouds
    /// `cloudMaterial` (each only when set).
    void SetEnvMaterial(const std::shared_ptr<engine::Material>& envMaterial,
                        const std::shared_ptr<engine::Material>& cloudMaterial);
};

/// One upgradable fixture of the bar.
class Upgradable : public engine::Component {
public:
    engine::Transform* skinHolder = nullptr;
    engine::Transform* uiElementPoint = nullptr;
    /// Effect made when the fixture is upgraded, or none.
    engine::Ref<GameEffect> upgradeEffect;
    std::shared_ptr<UpgradableData> data;
    int level = 0;
    std::int64_t lastTimeCollected = 0;
    engine::Ref<BarEnvironmentSkinController> barEnvSkin;
    /// The background pattern made for the current level, or none.
    engine::Ref<BackgroundPattern> backgroundPattern;
    /// Editor aid: a box drawn around the fixture in the authoring editor.
    bool showGizmos = true;
    engine::Vector3 gizmoScale{1, 1, 1};
    engine::Vector3 gizmoLocalPos{0, 0, 0};
    engine::Color gizmoColor{0, 0.75f, 0, 0.7f};

    /// The fixture's widget; set by the widget itself.
    engine::Ref<UpgradeSlotView> representingUIElement;

    /// Rebuilds the model of the current level (and deselects when asked).
    void Setup(bool deselect);
    /// Creates the current level's background pattern, when it has one.
    void SetupBackgroundPatterns();
    void Select();
    void Deselect(bool changePlayButtonAnimationStatus);
    /// One level up, saved; false at the last level.
    bool Upgrade(bool deselect);
    /// The price of the next level; 0 at the last level.
    int GetUpgradePrice() const;
    /// This level's income per period.
    float GetIncomeAmount() const;
    /// The money generated since the last collection, at most one period's worth.
    double CalculateGeneratedAmount(double& secondsSpent) const;
    /// True at the last level.
    bool AtMaxLevel() const;
    /// The saved name of this fixture.
    const std::string& SaveName() const;

private:
    void ShowHighlight(bool shown);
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
    engine::Transform* cachedTransform = nullptr;
    engine::Ref<Upgradable> selectedUpgardable;
    engine::Ref<Upgradable> cheapestUpgradable;
    std::vector<engine::Ref<Customer>> barSceneCustomers;
    std::vector<engine::Ref<Upgradable>> incomeIncreasers;
    BarMode mode = BarMode::None;
    bool initialized = false;

    void Awake() override;
    void Start() override;

    void SetBarMode(BarMode newMode);
    /// The bar counter model's hidden objects show exactly outside the game view.
    void UpdateShelfStatus();
    /// The sum of the income-increasing fixtures' incomes, a percentage.
    float GetIncomeIncrease() const;
    /// Creates the pattern of every fixture that has none.
    void SetGradablePatternsIfMissing();
    /// Starts the tutorial zoom-out.
    void ZoomOut();
    /// The tutorial zoom-out: tables shown, the camera pulled back, the tutorial ended, the screen opened.
    engine::Sequence ZoomOutSequence();

private:
    void LoadUpgradables();
};

/// The seated and walking patrons at the bar's tables.
class BarCharacterController : public engine::Component {
public:
    std::vector<engine::Ref<Upgradable>> tableSlot;
    /// The patrons, same index as tableSlot.
    std::vector<engine::Ref<engine::SceneObject>> barCharacter;
    int counter = 0;

    void Awake() override;
    void Start() override;
    /// Seats the patrons after the bar has loaded the table levels.
    int ExecutionOrder() const override { return SceneOrder::BAR_PATRONS; }
};
