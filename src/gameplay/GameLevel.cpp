/*
 * Turns authored levels and cocktails into JSON records and remote records back into playable
 * levels, and picks customers for stages. Export replaces object references with names; import
 * looks those names up in the catalogue and builds new levels and stages that refer to the
 * catalogue's objects. Import is all or nothing for errors, since one exception discards the whole
 * set, but unknown names cost just the entry they belong to. Cocktails reach JSON by first being
 * converted to a level.
 */
#include "gameplay/GameLevel.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "data/CurrentVisit.h"
#include "data/JsonCollectionHelper.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/CollectionExt.h"
#include "platform/Log.h"

namespace {
// Empty text counts as blank, because all_of holds for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative char values, which bytes above 127 can be.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The match is exact and case-sensitive, null entries are skipped, and the first of several equal
// names wins. No match gives a null pointer of the list's element type.
template <class List>
auto FirstNamed(const List& list, const std::string& name) -> std::decay_t<decltype(list.front())> {
    for (const auto& item : list)
        if (item && item->name == name) return item;
    return {};
}

// As FirstNamed, but compares the name of the scene object that carries the component.
template <class List>
auto FirstObjectNamed(const List& list, const std::string& name) -> std::decay_t<decltype(list.front())> {
    for (const auto& item : list)
        if (item && item->gameObject().name == name) return item;
    return {};
}

// A null reference becomes an empty name, so the record keeps a field for it.
std::string ObjectName(const auto& ref) { return ref ? ref->gameObject().name : std::string(); }

StageItemJson StageRecord(const GameStage& stage) {
    StageItemJson record;
    record.Title = stage.title;
    record.MaxReward = stage.maxReward;
    record.EffectName = ObjectName(stage.effect);
    record.GlassName = ObjectName(stage.glass);
    for (const StageTask& task : stage.tasks)
        record.Tasks.push_back({task.vegetable ? task.vegetable->name : std::string(), task.count});
    for (const auto& customer : stage.customers) record.CustomerNames.push_back(ObjectName(customer));
    for (const auto& decoration : stage.decorations) record.DecorNames.push_back(ObjectName(decoration));
    return record;
}

// Every vegetable entry becomes its own task of count 1, in list order: two limes and a mint give
// three tasks, not a lime task of count 2.
std::shared_ptr<GameStage> StageFromCocktail(const GameCocktail& cocktail) {
    auto stage = std::make_shared<GameStage>();
    stage->title = cocktail.title;
    stage->maxReward = cocktail.price;
    stage->effect = cocktail.effect;
    stage->glass = cocktail.glass;
    stage->decorationPosition = cocktail.decorationPosition;
    stage->randomPosition = cocktail.randomPosition;
    stage->customers = cocktail.customers;
    stage->decorations = cocktail.decorations;
    for (const auto& vegetable : cocktail.vegetables) stage->tasks.push_back({vegetable, 1});
    return stage;
}
}  // namespace

StageTask StageTask::GetValidated() const { return {vegetable, std::max(count, 1)}; }

int GameStage::totalTaskCount() const {
    if (vegiesSpawnMode == SpawnMode::Random) return randomSpawnTaskCountRange.GetRandom();
    return static_cast<int>(tasks.size());
}

RangeI GameStage::totalVegieCountRange() const {
    if (vegiesSpawnMode == SpawnMode::Random) return randomSpawnTaskCountRange;
    const int count = static_cast<int>(tasks.size());
    return {count, count};
}

int GameStage::GetReward() const {
    return maxReward > 0 ? maxReward : PelmoraGameConfig::Current().defaultStageReward;
}

engine::Ref<Customer> GameStage::PickCustomer(bool disallowRepeating, std::vector<engine::Ref<Customer>>* pool,
                                              const std::vector<engine::Ref<Customer>>& normalCustomers) const {
    std::vector<engine::Ref<Customer>> own;
    for (const auto& customer : customers)
        if (customer) own.push_back(customer);
    // The test is on the unfiltered list, so a stage that lists customers never falls back to the
    // pool or the normal customers, even if each listed reference is null.
    if (!customers.empty()) return CollectionExt::GetRandomOrDefault(own);

    if (disallowRepeating && pool && !pool->empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(pool->size()));
        // The reference is copied out before erase shifts the later elements. Drawing index 1 from
        // a pool of three leaves the first and third for later draws; once the pool is empty,
        // repeats become possible again.
        engine::Ref<Customer> drawn = (*pool)[static_cast<std::size_t>(index)];
        pool->erase(pool->begin() + index);
        return drawn;
    }
    return CollectionExt::GetRandomOrDefault(normalCustomers);
}

engine::Ref<Customer> GameStage::GetRandomCustomer(bool disallowRepeating) const {
    const ResourceManager* resources = The::resources.Get();
    // PickCustomer takes this list by reference, so a static empty list stands in when there is no
    // catalogue. The visit's own pool is passed by pointer, and draws without repeats shrink it
    // for later calls.
    static const std::vector<engine::Ref<Customer>> none;
    return PickCustomer(disallowRepeating, CurrentVisit::Get().levelCustomers,
                        resources ? resources->templates.normalCustomers : none);
}

void GameStage::Validate() {
    // A negative reward becomes 0, which GetReward then reads as a request for the default reward.
    maxReward = std::max(maxReward, 0);
    randomSpawnTaskCountRange = randomSpawnTaskCountRange.Clamp(0, INT_MAX).ValidateNormal();
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) *it = it->GetValidated();
}

void GameLevel::Validate() {
    generatorFromLevelIndex = std::max(generatorFromLevelIndex, 0);
    generatorMaxReward = std::max(generatorMaxReward, 0);
    generatorStageRange = generatorStageRange.Clamp(1, 100).ValidateNormal();
    generatorVegiesRange = generatorVegiesRange.Clamp(1, 100).ValidateNormal();
}

std::string GameLevel::GenerateJSON() const {
    LevelItemJson record;
    record.IsLevelGenerator = isLevelGenerator ? 1 : 0;
    record.GeneratorIndex = isLevelGenerator ? generatorFromLevelIndex : 0;
    record.EnvName = environment ? environment->name : std::string();
    for (const auto& stage : stages)
        if (stage) record.Stages.push_back(StageRecord(*stage));
    // The indent of -1 gives one compact line. The replace handler substitutes invalid UTF-8 in
    // names or titles, where the default handler would throw.
    return engine::ToJson(record).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::vector<std::shared_ptr<GameLevel>> GameLevel::FromJsonRemotesToLocals(const std::string& json) {
    const ResourceManager* catalogue = The::resources.Get();
    // Blank text is tested before the catalogue, so having no remote set logs no error even when
    // the catalogue is absent too.
    if (IsBlank(json)) return {};
    if (!catalogue) {
        engine::Debug::LogError("The remote level set was not used: there is no catalogue to resolve its names");
        return {};
    }
    return FromJsonRemotesToLocals(json, *catalogue);
}

std::vector<std::shared_ptr<GameLevel>> GameLevel::FromJsonRemotesToLocals(const std::string& json,
                                                                           const ResourceManager& catalogue) {
    if (IsBlank(json)) return {};
    try {
        const auto& environments = catalogue.environments;
        const auto& glasses = catalogue.juiceGlasses;
        const Decorations3D* decorations = catalogue.templates.decorations3D.Get();
        const auto& effects = catalogue.effects.cocktailEffects;
        const auto& vegetables = catalogue.vegetables;

        std::vector<LevelItemJson> records = JsonCollectionHelper::FromJson<LevelItemJson>(json);
        std::vector<std::shared_ptr<GameLevel>> result;
        for (const LevelItemJson& levelRecord : records) {
            // Skipping here, before the environment lookup, means a level without stages cannot
            // trigger the exception for an empty environment list.
            if (levelRecord.Stages.empty()) continue;
            std::shared_ptr<Environment> environment = FirstNamed(environments, levelRecord.EnvName);
            // An unknown environment name falls back to the first one in the catalogue, so an
            // imported level does not reach the "unset" case of picking by level number.
            if (!environment) {
                if (environments.empty()) throw std::runtime_error("the catalogue has no environments");
                environment = environments.front();
            }
            auto level = std::make_shared<GameLevel>();
            // Exactly 1 marks a generator; any other number gives an ordinary level, whose index
            // is then forced to 0.
            level->isLevelGenerator = levelRecord.IsLevelGenerator == 1;
            level->generatorFromLevelIndex = level->isLevelGenerator ? levelRecord.GeneratorIndex : 0;
            level->generatorMaxReward = levelRecord.GeneratorMaxReward;
            level->environment = environment;

            for (const StageItemJson& stageRecord : levelRecord.Stages) {
                if (stageRecord.Tasks.empty()) continue;
                const auto& customers = catalogue.templates.customers;
                auto stage = std::make_shared<GameStage>();
                stage->title = stageRecord.Title;
                stage->maxReward = stageRecord.MaxReward;
                // An unknown effect stays null, whereas an unknown glass is replaced by the first
                // in the catalogue.
                stage->effect = FirstObjectNamed(effects, stageRecord.EffectName);
                stage->glass = FirstObjectNamed(glasses, stageRecord.GlassName);
                if (!stage->glass) {
                    if (glasses.empty()) throw std::runtime_error("the catalogue has no juice glasses");
                    stage->glass = glasses.front();
                }
                // If no name matches, the list stays empty and the stage accepts any normal
                // customer.
                for (const std::string& customerName : stageRecord.CustomerNames)
                    if (auto customer = FirstObjectNamed(customers, customerName)) stage->customers.push_back(customer);
                for (const std::string& decorName : stageRecord.DecorNames)
                    if (UnlockableTag* tag = decorations ? decorations->FindUnlockableByName(decorName) : nullptr)
                        stage->decorations.emplace_back(tag);
                // The sum is 64-bit because two large counts could overflow an int. It runs before
                // names are resolved, so unknown vegetables count too: 60, 0 and 40 add up as 60 +
                // 1 + 40 = 101, and the whole set is refused.
                std::int64_t taskTotal = 0;
                for (const StageTaskItemJson& taskRecord : stageRecord.Tasks) taskTotal += std::max(taskRecord.Count, 1);
                if (taskTotal > MAX_REMOTE_STAGE_TASKS)
                    throw std::runtime_error("the task \"Count\" values of a stage add up to " +
                                             std::to_string(taskTotal) + ", more than " +
                                             std::to_string(MAX_REMOTE_STAGE_TASKS));
                for (const StageTaskItemJson& taskRecord : stageRecord.Tasks)
                    if (auto vegetable = FirstNamed(vegetables, taskRecord.VegName))
                        stage->tasks.push_back({vegetable, std::max(taskRecord.Count, 1)});
                // Reached when none of the vegetable names matched. Without this check the stage
                // would ask for nothing.
                if (stage->tasks.empty()) continue;
                stage->Validate();
                level->stages.push_back(stage);
            }
            if (level->stages.empty()) continue;
            level->Validate();
            result.push_back(level);
        }
        return result;
    } catch (const std::exception& error) {
        // The result list is local to the try block, so levels converted before the failure are
        // dropped with it and callers never see a partial set.
        engine::Debug::LogError(std::string("The remote level set could not be used, the authored levels stay: ") +
                                error.what());
        return {};
    }
}

std::shared_ptr<GameLevel> GameCocktail::ToGameLevel() const {
    auto level = std::make_shared<GameLevel>();
    level->isLevelGenerator = isGenerator;
    level->generatorFromLevelIndex = generatorFromLevel;
    level->environment = environment;
    if (!isGenerator) {
        level->stages.push_back(StageFromCocktail(*this));
    } else {
        // Nested generators are skipped rather than expanded, so cocktails that refer to each
        // other, or to themselves, cannot cause endless recursion.
        for (const auto& cocktail : randomCocktails)
            if (cocktail && !cocktail->isGenerator) level->stages.push_back(StageFromCocktail(*cocktail));
    }
    return level;
}

std::string GameCocktail::GenerateJSON() const { return ToGameLevel()->GenerateJSON(); }

void GameCocktail::Validate() { price = std::max(price, 0); }
