// The visit builder: when the scene begins it works out from the saved level number which
// in-game day it is and where this customer stands in it, picks the level for every customer
// still waiting, queues them at the bar, draws the decoration's side and angle, makes the offer of
// blendables for the task, and builds the bar and the table of the level's environment.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "data/Environment.h"
#include "data/IUnlockable.h"
#include "gameplay/SceneOrder.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/SequenceSlot.h"

class BarController;
class Customer;
class GameEffect;
class GameLevel;
class GameStage;
class Skin;
class TableSkin;
class Vegetable;

/// Gives every renderer of the skin the current environment's override material of one kind
/// (blender, hand or table), when the environment has one.
void ApplyEnvironmentMaterial(Skin& skin,
                              std::shared_ptr<engine::Material> Environment::OverrideMaterialSettings::*which);

class World : public engine::Component {
public:
    engine::Transform* levelHolder = nullptr;
    engine::Transform* luckyWheelPoint = nullptr;
    engine::Ref<engine::SceneObject> levelCompleteBackground;
    engine::Ref<GameEffect> saluteBig;
    engine::Ref<GameEffect> saluteMedium;
    engine::Ref<GameEffect> saluteSmall;
    std::shared_ptr<GameLevel> level;
    int levelStageCount = 1;
    int day = 0;
    std::shared_ptr<GameStage> stage;
    std::vector<std::shared_ptr<GameStage>> stages;
    std::shared_ptr<Environment> environment;
    Environment::OverrideMaterialSettings overrideMaterials;
    engine::Ref<BarController> bar;
    engine::Ref<TableSkin> table;
    engine::Ref<Customer> customer;
    engine::Ref<Customer> randomOfferCustomer;
    engine::Ref<Skin> randomOfferCustomersObjectOnPlate;
    std::vector<engine::Ref<Customer>> customers;
    std::vector<engine::Ref<Customer>> levelCustomers;
    std::vector<engine::Ref<engine::SceneObject>> garbageObjects;

    // Background and music sources (their transitions come with the camera and music work).
    engine::Ref<engine::AudioSource> ambientSource;
    engine::Ref<engine::AudioSource> mainMenuSource;
    engine::Ref<engine::AudioSource> presentFruitSource;
    engine::Ref<engine::AudioSource> luckyWheelSource;
    engine::Ref<engine::AudioSource> ingameSource;
    engine::Ref<engine::AudioSource> ingameSourceSpecial;
    std::vector<engine::Ref<engine::AudioSource>> musicSources;

    void Awake() override;
    void Start() override;
    /// Its place in the scene's order (gameplay/SceneOrder.h says why).
    int ExecutionOrder() const override { return SceneOrder::WORLD; }

    /// Builds the visit.
    void GenerateLevel();
    /// Fills the controller's offer for one task of a stage, seeded by level x (stage + 1).
    void GenerateBlendableList(int levelNumber, int stageNumber, int task, bool isFirstLevelWithFrank);
    /// The offer becomes the given blendable alone.
    void GenerateBlendableListForBonusLevel(const std::shared_ptr<Vegetable>& blendable);
    /// Blendables of a stage, task by task, each repeated max(count, 1) times.
    std::vector<std::shared_ptr<Vegetable>> GetVegetablesForStageIdx(int index) const;
    /// One liquid colour per element of GetVegetablesForStageIdx.
    std::vector<engine::Color> GetColorsForVegetablesForStageIdx(int index) const;
    /// One icon pair per element of GetVegetablesForStageIdx.
    std::vector<std::pair<SpriteName, SpriteName>> GetSpritesForGlassMarkersForStageIdx(int index) const;
    /// Number of task entries of the stage being played (the glass is split between them).
    int TaskEntryCount() const;
    /// One juice colour per task entry of the stage being played.
    std::vector<engine::Color> TaskEntryColors() const;
    void AddGarbageObject(engine::SceneObject* go);
    void ClearGarbage();

    /// The level a queue position plays: the authored level at that index while there is one,
    /// else a generated pick by the generator rhythm. Draws from the shared generator.
    std::shared_ptr<GameLevel> ChooseLevel(int seed, const std::vector<std::shared_ptr<GameLevel>>& levels) const;

    /// Ambient volume under a full cover.
    static constexpr float CURTAINS_CLOSED_AMBIENT_VOLUME = 0.05f;
    /// The global background colour and how much of the scene it covers (0 to 1).
    static const int SET_COLOR_ID;
    static const int SET_COLOR_AMOUNT_ID;

    /// Uncovers the scene in 1 s (optionally with the curtain sound), keeping the colour.
    engine::Coroutine FadeIntoEnvironment(bool playSound);
    /// Covers the scene with the bar counter's background colour (at once, or over 1 s).
    engine::Coroutine FadeIntoBackgroundColor(bool closeImmediately);
    /// Fades the cover to `colorAmount` keeping the current colour.
    engine::Coroutine FadeBackground(float colorAmount, float duration);
    /// Fades the cover to a colour and amount; replaces the running fade.
    engine::Coroutine FadeBackground(engine::Color color, float colorAmount, float duration);
    /// Sets the cover at once; ducks the ambient sound and fades the bar counter's pattern with it.
    void SetBackgroundValues(engine::Color color, float amount);
    /// Cross-fades the music to another source, or silences it all when music is off.
    void SwitchMusicSource(engine::AudioSource* targetSource, float sourceVolume, float transitionDuration);

private:
    int CalculateDayAndCustomersInLine();
    void CreateBar();
    void GenerateCustomerLine(int customersInLine, const std::vector<std::shared_ptr<GameStage>>& dayStages);
    void GenerateRandomOfferCustomer();
    void SetEnvironment();
    void SetupTable();
    void SetupBar();
    Customer* PlaceCustomer(Customer* customerTemplate, engine::Transform* point, engine::Transform* parent,
                            float scale);
    int NextIdlePose();
    engine::Sequence FadeBackgroundSequence(engine::Color color, float colorAmount, float duration);
    engine::Sequence MusicTransition(engine::Ref<engine::AudioSource> target, float volume, float duration);
    engine::SequenceSlot backgroundFade_{*this};
    std::vector<int> idlePoses_;
    std::vector<engine::Ref<Customer>> queuedTemplates_;
};
