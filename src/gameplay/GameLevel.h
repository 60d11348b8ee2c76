// Levels, stages and cocktails (what one customer orders), and the remote level set's records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Ranges.h"
#include "platform/Component.h"
#include "platform/Object.h"

class Customer;
class CocktailEffect;
class Environment;
class JuiceGlass;
class ResourceManager;
class UnlockableTag;
class Vegetable;

/// One task of a stage: a blendable and how many of it.
struct StageTask {
    std::shared_ptr<Vegetable> vegetable;
    int count = 0;

    /// The task with its count raised to at least 1.
    StageTask GetValidated() const;
};

/// One stage: an ordered list of tasks with the glass, effect, customers and decorations.
class GameStage : public engine::Object {
public:
    enum class SpawnMode { Ordered = 0, Random = 1 };
    enum class DecorationPosition { Left = 0, Right = 1 };

    std::string title;
    /// Money reward; not positive means the tuning default.
    int maxReward = 50;
    SpawnMode vegiesSpawnMode = SpawnMode::Ordered;
    std::vector<StageTask> tasks;
    engine::Ref<CocktailEffect> effect;
    engine::Ref<JuiceGlass> glass;
    /// Customer templates that may order the stage; empty means any normal customer.
    std::vector<engine::Ref<Customer>> customers;
    std::vector<engine::Ref<UnlockableTag>> decorations;
    /// The decoration side is drawn per visit.
    bool randomPosition = true;
    DecorationPosition decorationPosition = DecorationPosition::Left;

    /// Number of tasks to count: the task count when ordered, a fresh draw from the range when
    /// random (one draw per call).
    int totalTaskCount() const;
    /// The range in random mode, else (task count, task count).
    RangeI totalVegieCountRange() const;
    /// Sets the task-count range of the random mode.
    void SetTotalVegieCountRange(RangeI range) { randomSpawnTaskCountRange = range; }
    /// `maxReward` when above 0, else the tuning's default stage reward.
    int GetReward() const;
    /// A customer template for this stage drawn from the shared generator; see PickCustomer.
    engine::Ref<Customer> GetRandomCustomer(bool disallowRepeating) const;
    /// The customer choice against an explicit pool of not yet drawn normal customers and the
    /// catalogue's normal customers: the stage's own customers when it has any, else one drawn
    /// from the pool (removed from it) when repeats are not allowed and the pool is not empty,
    /// else any normal customer. Null when there is nothing to pick from.
    engine::Ref<Customer> PickCustomer(bool disallowRepeating, std::vector<engine::Ref<Customer>>* pool,
                                       const std::vector<engine::Ref<Customer>>& normalCustomers) const;
    /// Tidies the values (reward at least 0, range ordered, task counts at least 1).
    void Validate();

private:
    RangeI randomSpawnTaskCountRange{1, 1};
};

/// A level: the stages one customer orders, in play order.
class GameLevel : public engine::Object {
public:
    bool isLevelGenerator = false;
    int generatorFromLevelIndex = 0;
    int generatorMaxReward = 50;
    RangeI generatorStageRange{1, 1};
    RangeI generatorVegiesRange{1, 1};
    /// The level's bar environment; unset means one is picked by level number.
    std::shared_ptr<Environment> environment;
    std::vector<std::shared_ptr<GameStage>> stages;

    /// The level as one compact remote level record (without the list wrapper).
    std::string GenerateJSON() const;
    /// Tidies the values (generator values at least 0, ranges in [1, 100] and ordered).
    void Validate();

    /// The most blendables a remote stage may ask for (task counts added up); no real level comes
    /// near it, and a larger record is refused before it can build a list of that many.
    static constexpr int MAX_REMOTE_STAGE_TASKS = 100;

    /// Converts a remote level set {"Items": [...]} against the current catalogue.
    static std::vector<std::shared_ptr<GameLevel>> FromJsonRemotesToLocals(const std::string& json);
    /// Converts a remote level set against the given catalogue. Blank text or an empty set gives
    /// an empty list; text that cannot be read, or a stage above MAX_REMOTE_STAGE_TASKS, gives an
    /// empty list and one error log line. Names
    /// that match nothing are dropped one by one, then stages without tasks and levels without
    /// stages.
    static std::vector<std::shared_ptr<GameLevel>> FromJsonRemotesToLocals(const std::string& json,
                                                                           const ResourceManager& catalogue);
};

/// The simpler authoring form of a level: one stage made of blendables, one of each, or a
/// generator standing for a level made of its random cocktails.
class GameCocktail : public engine::Object {
public:
    bool isGenerator = false;
    int generatorFromLevel = 0;
    std::shared_ptr<Environment> environment;
    std::string title;
    int price = 10;
    engine::Ref<CocktailEffect> effect;
    engine::Ref<JuiceGlass> glass;
    std::vector<engine::Ref<Customer>> customers;
    std::vector<engine::Ref<UnlockableTag>> decorations;
    bool randomPosition = true;
    GameStage::DecorationPosition decorationPosition = GameStage::DecorationPosition::Left;
    std::vector<std::shared_ptr<Vegetable>> vegetables;
    std::vector<std::shared_ptr<GameCocktail>> randomCocktails;

    /// A new level made from this cocktail.
    std::shared_ptr<GameLevel> ToGameLevel() const;
    /// The remote level record of ToGameLevel().
    std::string GenerateJSON() const;
    /// Tidies the values (price at least 0).
    void Validate();
};

/// An empty marker component that scene objects may carry.
class Level : public engine::Component {};

/// One task of a remote level record.
struct StageTaskItemJson {
    std::string VegName;
    int Count = 0;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("VegName", s.VegName);
        io("Count", s.Count);
    }
};

/// One stage of a remote level record.
struct StageItemJson {
    int MaxReward = 0;
    int SpawnMode = 0;
    std::vector<int> GenVegieRange;
    std::vector<StageTaskItemJson> Tasks;
    std::string Title;
    std::string GlassName;
    std::string EffectName;
    std::vector<std::string> CustomerNames;
    std::vector<std::string> DecorNames;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("MaxReward", s.MaxReward);
        io("SpawnMode", s.SpawnMode);
        io("GenVegieRange", s.GenVegieRange);
        io("Tasks", s.Tasks);
        io("Title", s.Title);
        io("GlassName", s.GlassName);
        io("EffectName", s.EffectName);
        io("CustomerNames", s.CustomerNames);
        io("DecorNames", s.DecorNames);
    }
};

/// One level of the remote level set.
struct LevelItemJson {
    int IsLevelGenerator = 0;
    int GeneratorIndex = 0;
    int GeneratorMaxReward = 50;
    std::vector<int> GeneratorStageRange;
    std::vector<int> GeneratorVegiesRange;
    std::string EnvName;
    std::vector<StageItemJson> Stages;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("IsLevelGenerator", s.IsLevelGenerator);
        io("GeneratorIndex", s.GeneratorIndex);
        io("GeneratorMaxReward", s.GeneratorMaxReward);
        io("GeneratorStageRange", s.GeneratorStageRange);
        io("GeneratorVegiesRange", s.GeneratorVegiesRange);
        io("EnvName", s.EnvName);
        io("Stages", s.Stages);
    }
};
