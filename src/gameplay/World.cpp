/*
 * Builds a customer visit from the saved overall level, then handles the colour cover and the
 * music changes around it. GenerateLevel is the hub: it picks a level for each queue position,
 * then creates the bar, the customers, the blendables and the environment in that order, as each
 * step reads what earlier ones stored. The random generator is shared and reseeded between steps,
 * so adding, removing or moving a draw changes the results that follow it until the next seed. The
 * cover lives in two global shader values, which each fade reads as its starting point.
 */
#include "gameplay/World.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "data/DayRhythm.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "data/Skin.h"
#include "data/ZarnokInitializer.h"
#include "foundation/Audio.h"
#include "foundation/CollectionExt.h"
#include "foundation/QuorvelMath.h"
#include "foundation/RandomExt.h"
#include "gameplay/BarController.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/LevelLoopView.h"
#include "gameplay/TableSkin.h"
#include "gameplay/Templating.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

using engine::Mathf::Lerp;

namespace {
// Callers add or multiply in 64 bits and narrow here, so a very large level number wraps in the
// conversion instead of overflowing signed arithmetic.
int Seed(std::int64_t value) { return static_cast<int>(value); }

// The level lists do not change in a run, so a visit builder that finds them unusable would say the
// same at every customer and every queue place: each text is logged once per run.
std::set<std::string>& ReportedLevelProblems() {
    static std::set<std::string> reported;
    return reported;
}
void LogLevelProblemOnce(const std::string& text) {
    if (ReportedLevelProblems().insert(text).second) engine::Debug::LogError(text);
}
// The constant exists for its initialiser, which registers the clearing of the logged texts with
// the process state.
[[maybe_unused]] const bool LEVEL_PROBLEMS_REGISTERED =
    engine::ProcessState::Register([] { ReportedLevelProblems().clear(); });

// The seed is the time rounded to whole seconds, so two calls at 12.3 and 12.4 both seed with 12
// and start the same series of draws.
void SeedWithTime() { engine::Random::InitState(engine::Mathf::RoundToInt(engine::Time::time())); }

CustomerType TypeOf(const engine::Ref<Customer>& c) { return c ? c->customerType : CustomerType::Normal; }

// Doubles as the test for a playable level: it yields null for a missing level, an empty stage
// list and a null first stage alike.
GameStage* FirstStage(const std::shared_ptr<GameLevel>& level) {
    return level && !level->stages.empty() ? level->stages.front().get() : nullptr;
}

// The rotten flag goes on a copy because the source is shared with the stage's tasks; setting it
// there would turn every other use of that blendable rotten.
std::shared_ptr<Vegetable> Copy(const std::shared_ptr<Vegetable>& source, bool rotten) {
    auto copy = std::make_shared<Vegetable>(*source);
    copy->isInstanceRotten = rotten;
    return copy;
}

// Indices past the end share the last point: with three points, index 5 gives point 2. The index
// must not be negative, since only the upper end is limited.
engine::Transform* ViewPoint(const std::vector<engine::Transform*>& points, int index) {
    if (points.empty()) return nullptr;
    return points[static_cast<size_t>(std::min(index, static_cast<int>(points.size()) - 1))];
}

// The first authored level that can be played; the visit falls back to it when the level list or
// the chosen level cannot be used.
std::shared_ptr<GameLevel> FallbackLevel(const std::vector<std::shared_ptr<GameLevel>>& levels) {
    // The catalogue's own list is tried first and without generator levels. The list passed in
    // comes second, and there any level with a first stage will do.
    if (ResourceManager* resources = The::resources.Get()) {
        for (const auto& level : resources->levels)
            if (level && !level->isLevelGenerator && FirstStage(level)) return level;
    }
    for (const auto& level : levels)
        if (FirstStage(level)) return level;
    return nullptr;
}
}  // namespace

// `which` selects the override slot by member pointer, so one function serves every kind of skin.
// It has no effect until the world has an environment with a material in that slot.
void ApplyEnvironmentMaterial(Skin& skin,
                              std::shared_ptr<engine::Material> Environment::OverrideMaterialSettings::*which) {
    World* world = The::world.Get();
    if (!world || !world->environment || !(world->environment->overrideMaterials.*which)) return;
    for (auto& renderer : skin.renderers)
        if (renderer) renderer->SetSharedMaterial(world->environment->overrideMaterials.*which);
}

void World::Awake() { The::world = this; }

void World::Start() {
    if (levelCompleteBackground) levelCompleteBackground->SetActive(false);
    GenerateLevel();
}

// Stores the day and passes the first and last customer flags to the game logic, which
// GenerateCustomerLine reads later. The result is at least 1, so a visit has at least one queue
// position even when the rhythm gives no place.
int World::CalculateDayAndCustomersInLine() {
    const int level = Var::gameSaveData.levelPack.overallLevel;
    std::optional<DayPlace> place = DayRhythm::Locate(level, ZarnokInitializer::dayCustomerRhythm);
    if (!place) {
        engine::Debug::LogError("The day customer rhythm cannot place level " + std::to_string(level) +
                                "; serving it as the only customer of its day");
        place = DayPlace{0, 0, true, true, 1};
    }
    if (GameLogic* logic = The::gameLogic.Get()) {
        logic->firstCustomer = place->firstCustomer;
        logic->lastCustomer = place->lastCustomer;
    }
    day = place->day;
    return std::max(place->customersLeft, 1);
}

// Treats the seed as a zero-based position in the level list and returns null when nothing fits,
// which GenerateLevel answers with the fallback level. Past the last authored level it draws from
// the random generator, so the caller must seed it first.
std::shared_ptr<GameLevel> World::ChooseLevel(int seed, const std::vector<std::shared_ptr<GameLevel>>& levels) const {
    int last = -1;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (levels[i] && !levels[i]->isLevelGenerator) last = i;

    // A generator entry inside the authored range gives way to the nearest authored level before
    // it. For authored, generator, authored, seed 1 lands on the generator and steps back to index
    // 0.
    if (seed <= last) {
        for (int i = std::min(seed, last); i >= 0; --i)
            if (levels[i] && !levels[i]->isLevelGenerator) return levels[i];
        return nullptr;
    }

    // Past the authored levels: a generated pick, special or normal customer by the rhythm.
    const std::vector<int>& rhythm = ZarnokInitializer::generatorCustomerRhytm;
    // Counts from the first seed past the authored levels. With the last one at index 9, seed 14
    // gives position 4, and a rhythm of three entries then uses entry 1.
    const std::int64_t position = std::max<std::int64_t>(static_cast<std::int64_t>(seed) - last - 1, 0);
    const int k = rhythm.empty() ? 0 : rhythm[static_cast<size_t>(position % static_cast<std::int64_t>(rhythm.size()))];

    ResourceManager* resources = The::resources.Get();
    const JuiceGlass* defaultGlass = resources ? resources->GetStageGlass(false, false) : nullptr;
    std::vector<std::shared_ptr<GameLevel>> pool;
    // Levels whose first stage uses the default glass are left out of the generated pool; the last
    // fallback below goes back to the full list.
    for (const auto& level : levels)
        if (GameStage* first = FirstStage(level); first && first->glass.Get() != defaultGlass) pool.push_back(level);

    // Each filter draws one customer per level, in list order, before its uniform pick.
    auto pick = [](const std::vector<std::shared_ptr<GameLevel>>& from, bool special) {
        std::vector<std::shared_ptr<GameLevel>> passed;
        for (const auto& level : from) {
            GameStage* first = FirstStage(level);
            if (!first) continue;
            // The draw happens before the level is judged, so rejected levels also advance the
            // generator. Reordering or extending the level list therefore changes the generated
            // picks.
            engine::Ref<Customer> drawn = first->GetRandomCustomer(false);
            if (drawn && (drawn->customerType != CustomerType::Normal) == special) passed.push_back(level);
        }
        return CollectionExt::GetRandomOrDefault(passed);
    };
    std::shared_ptr<GameLevel> chosen;
    // A rhythm value above 0 asks for a special customer. If none passes, a normal one from the
    // pool is tried, then a normal one from all levels, and the result can still be null.
    if (k > 0) chosen = pick(pool, true);
    if (!chosen) chosen = pick(pool, false);
    if (!chosen) chosen = pick(levels, false);
    return chosen;
}

void World::GenerateLevel() {
    GameLogic* logic = The::gameLogic.Get();
    ResourceManager* resources = The::resources.Get();
    const int overallLevel = Var::gameSaveData.levelPack.overallLevel;
    // This must run before the customer line is built, since it sets the first-customer flag that
    // decides how the queue walks in.
    const int inLine = CalculateDayAndCustomersInLine();

    const std::vector<std::shared_ptr<GameLevel>> levels = resources ? resources->GetLevels()
                                                                     : std::vector<std::shared_ptr<GameLevel>>{};
    std::vector<std::shared_ptr<GameStage>> dayStages;
    for (int i = 0; i < inLine; ++i) {
        // Each queue position uses the seed it will have once it reaches the front. At overall
        // level 12 position 2 seeds with 14, the same seed as position 0 at level 14, so with the
        // same lists a waiting customer matches the visit it later gets.
        const int seed = Seed(static_cast<std::int64_t>(overallLevel) + i);
        engine::Random::InitState(seed);
        std::shared_ptr<GameLevel> chosen;
        // A debug level wins over a debug cocktail, and either one replaces the choice for every
        // queue position.
        if (logic && logic->debugLevel) {
            chosen = logic->debugLevel;
        } else if (logic && logic->debugCocktail) {
            chosen = logic->debugCocktail->ToGameLevel();
        } else if (levels.empty()) {
            LogLevelProblemOnce("levels count is 0");
            chosen = FallbackLevel(levels);
        } else {
            chosen = ChooseLevel(seed, levels);
            if (!FirstStage(chosen)) {
                LogLevelProblemOnce("No playable level for queue position " + std::to_string(i) +
                                    "; using the first authored level");
                chosen = FallbackLevel(levels);
            }
        }
        if (i == 0) level = chosen;
        // A null is stored when no stage is found, which keeps the list index equal to the queue
        // position for GenerateCustomerLine.
        dayStages.push_back(FirstStage(chosen) ? chosen->stages.front() : nullptr);
    }
    // A visit holds one stage, so a stage index other than 0 leaves `stage` null, and the code
    // that reads it checks for that.
    levelStageCount = 1;
    stages = {dayStages.empty() ? nullptr : dayStages.front()};
    stage = GameLogic::stageIndex >= 0 && GameLogic::stageIndex < static_cast<int>(stages.size())
                ? stages[static_cast<size_t>(GameLogic::stageIndex)]
                : nullptr;

    // The first level whose customer is a Frank (before the pool of normal customers is filled).
    std::shared_ptr<GameLevel> firstFrankLevel;
    for (const auto& candidate : levels) {
        // Seeding anew for each candidate gives its customer draw the same start as the front of
        // the queue gets in GenerateCustomerLine. The comparison with the current level further
        // down depends on this match.
        engine::Random::InitState(overallLevel);
        GameStage* first = FirstStage(candidate);
        if (first && TypeOf(first->GetRandomCustomer(true)) == CustomerType::Frank) {
            firstFrankLevel = candidate;
            break;
        }
    }

    levelCustomers = resources ? resources->templates.normalCustomers : std::vector<engine::Ref<Customer>>{};

    SeedWithTime();
    // The bar comes before the queue because its view points decide where the customers stand.
    CreateBar();
    GenerateCustomerLine(inLine, dayStages);

    // Back to the level seed, so replaying a level gives the same decoration side and target. A
    // random side uses the first value and the target the next; a fixed side leaves the first
    // value to the target.
    engine::Random::InitState(overallLevel);
    if (stage) {
        if (stage->randomPosition)
            stage->decorationPosition =
                engine::Random::value() > 0.5f ? GameStage::DecorationPosition::Left : GameStage::DecorationPosition::Right;
        const float w = engine::Random::value();
        // The target lies in a band of 30 units at either end: a value of 0.5 gives 165 on the
        // right and 15 on the left.
        if (logic)
            logic->decorationPerfectPosition =
                stage->decorationPosition == GameStage::DecorationPosition::Right ? Lerp(150, 180, w) : Lerp(0, 30, w);
    }

    // Needs the customer line to be finished, because the front customer's type decides what is
    // rotten and which decoys appear. The null test on the level keeps two missing levels from
    // counting as the first Frank level.
    GenerateBlendableList(overallLevel, GameLogic::stageIndex, 0, level && level == firstFrankLevel);

    // The order cards and the environment each take a time seed of their own.
    SeedWithTime();
    if (LevelLoopView* view = The::levelLoopView.Get()) view->BuildOrderCards();
    SeedWithTime();
    SetEnvironment();
}

void World::CreateBar() {
    ResourceManager* resources = The::resources.Get();
    engine::Transform* holder = levelHolder ? levelHolder : &transform();
    if (!resources || !resources->bar) return;
    bar = InstantiateTemplate(resources->bar.Get(), holder->position(), holder->rotation(), holder);
}

Customer* World::PlaceCustomer(Customer* customerTemplate, engine::Transform* point, engine::Transform* parent,
                               float scale) {
    if (!customerTemplate) return nullptr;
    const engine::Vector3 position = point ? point->position() : transform().position();
    // The customer is turned to face against its point: a point with a yaw of 90 gives a customer
    // yaw of 270. Without a point it stands at the world's own position with a yaw of 180.
    const float yaw = (point ? point->eulerAngles().y : 0.0f) + 180.0f;
    Customer* copy = InstantiateTemplate(customerTemplate, position, engine::Quaternion::Euler(0, yaw, 0), parent);
    if (copy) copy->transform().SetLocalScale(engine::Vector3{scale, scale, scale});
    return copy;
}

// Deals the poses 1 to 4 from a shuffled list and refills it when it runs out, so each pose
// appears once in every four calls.
int World::NextIdlePose() {
    if (idlePoses_.empty()) {
        // Shuffled on time-seeded keys, without disturbing the level-seeded draws around it.
        const engine::Random::State saved = RandomExt::InitState(engine::Mathf::RoundToInt(engine::Time::time() * 10));
        std::vector<std::pair<float, int>> keyed;
        for (int pose = 1; pose <= 4; ++pose) keyed.emplace_back(engine::Random::value(), pose);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, pose] : keyed) idlePoses_.push_back(pose);
        RandomExt::RestoreState(saved);
    }
    const int pose = idlePoses_.front();
    idlePoses_.erase(idlePoses_.begin());
    return pose;
}

void World::GenerateCustomerLine(int customersInLine, const std::vector<std::shared_ptr<GameStage>>& dayStages) {
    GameLogic* logic = The::gameLogic.Get();
    const bool randomOffer = logic && logic->isRandomOffer;
    const bool firstOfDay = !logic || logic->firstCustomer;
    if (randomOffer) GenerateRandomOfferCustomer();

    const int overallLevel = Var::gameSaveData.levelPack.overallLevel;
    // `customers` and `queuedTemplates_` are parallel lists. A customer that could not be created
    // is skipped in both, as SetupBar looks up the template by the customer's index.
    customers.clear();
    queuedTemplates_.clear();
    for (int i = 0; i < customersInLine; ++i) {
        engine::Transform* point = bar ? ViewPoint(bar->customerGameViewPoints, i) : nullptr;
        // The seed must directly precede the customer draw below; a draw in between would give
        // this position a different customer from the one its level seed stands for.
        engine::Random::InitState(Seed(static_cast<std::int64_t>(overallLevel) + i));
        const GameStage* dayStage = i < static_cast<int>(dayStages.size()) ? dayStages[static_cast<size_t>(i)].get() : nullptr;
        engine::Ref<Customer> customerTemplate = dayStage ? dayStage->GetRandomCustomer(true) : engine::Ref<Customer>();
        Customer* copy = PlaceCustomer(customerTemplate.Get(), point, &transform(), 3.0f);
        if (!copy) continue;
        queuedTemplates_.push_back(customerTemplate);
        if (i > 0) copy->lineIdleIndex = NextIdlePose();
        // During a random offer the queue both waits and comes in by itself. Otherwise the first
        // customer of the day has both flags off, and later visits have only `autoComeIn` on.
        copy->waitToAutoComeIn = randomOffer;
        copy->autoComeIn = firstOfDay ? randomOffer : true;
        copy->LineIdle(copy->lineIdleIndex);
        customers.emplace_back(copy);
    }
    customer = customers.empty() ? engine::Ref<Customer>() : customers.front();
}

// Creates the offer customer outside the queue: it goes in its own reference and not in
// `customers`, so it takes no queue position and gets no second copy in the bar view.
void World::GenerateRandomOfferCustomer() {
    ResourceManager* resources = The::resources.Get();
    GameLogic* logic = The::gameLogic.Get();
    if (!resources) return;
    engine::Ref<Customer> customerTemplate = CollectionExt::GetRandomOrDefault(resources->templates.normalCustomers);
    Customer* copy = PlaceCustomer(customerTemplate.Get(), bar ? bar->randomOfferSpawnPoint : nullptr, &transform(), 3.0f);
    if (!copy) return;
    copy->isRandomOfferCharacter = true;
    copy->waitToAutoComeIn = false;
    copy->autoComeIn = true;
    copy->LineIdle(copy->lineIdleIndex);
    randomOfferCustomer = copy;
    if (logic && logic->randomOfferSkin && copy->randomOfferPoint) {
        Skin* skinCopy = InstantiateTemplate(logic->randomOfferSkin.Get(), copy->randomOfferPoint->position(),
                                             copy->randomOfferPoint->rotation(), copy->randomOfferPoint);
        if (skinCopy) {
            // The offered skin is parented to the customer's offer point, and its local position
            // and rotation are cleared so it sits exactly there whatever offsets its template
            // carries.
            skinCopy->transform().SetLocalPosition(engine::Vector3::zero());
            skinCopy->transform().SetLocalRotation(engine::Quaternion::identity());
            skinCopy->SetupRenderers();
        }
        randomOfferCustomersObjectOnPlate = skinCopy;
    }
}

// Offers up to three blendables, the right one first. It may be followed by a twin in the opposite
// state, and random picks from the stage's tasks fill the rest.
void World::GenerateBlendableList(int levelNumber, int stageNumber, int task, bool isFirstLevelWithFrank) {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    // Level 7 seeds with 7 for stage 0 and 14 for stage 1. The task is not part of the seed, so
    // every task of a stage starts from the same series.
    engine::Random::InitState(Seed(static_cast<std::int64_t>(levelNumber) * (stageNumber + 1)));
    // Cleared before the checks below, so a failure leaves an empty list and not the choices of
    // the previous task.
    logic->blendables.clear();

    const int index = GameLogic::stageIndex;
    GameStage* current = index >= 0 && index < static_cast<int>(stages.size()) ? stages[static_cast<size_t>(index)].get() : nullptr;
    if (!current || current->tasks.empty()) {
        engine::Debug::LogError("No stage tasks to offer blendables for");
        return;
    }
    const CustomerType type = TypeOf(customer);
    const bool frank = type == CustomerType::Frank;
    const int taskCount = static_cast<int>(current->tasks.size());
    int firstRottenTask = -1;
    if (frank) {
        for (int i = 0; i < taskCount; ++i)
            if (current->tasks[i].vegetable && current->tasks[i].vegetable->HasRottenSkin()) {
                firstRottenTask = i;
                break;
            }
    }

    // A stage that counts more tasks than it lists (random mode) goes round its tasks again.
    const std::shared_ptr<Vegetable> right = current->tasks[static_cast<size_t>(std::max(task, 0) % taskCount)].vegetable;
    if (!right) {
        engine::Debug::LogError("A stage task has no blendable");
        return;
    }
    // Frank gets a rotten copy of the right blendable when it has a rotten skin. Everyone else
    // gets the shared object itself.
    logic->blendables.push_back(frank && right->HasRottenSkin() ? Copy(right, true) : right);

    // In these cases the twin is left out, and for Frank the filling picks below also prefer
    // blendables that can be rotten.
    const bool skipDecoys = isFirstLevelWithFrank || type == CustomerType::Yeti || type == CustomerType::Witch ||
                            type == CustomerType::Robot || (frank && task == firstRottenTask);
    if (!skipDecoys) {
        const PelmoraGameConfig& config = PelmoraGameConfig::Current();
        // A minimum level of 5 lets twins appear from level number 4. The random value is drawn
        // last, after the other conditions hold, and a chance of 0.25 accepts values up to 0.25.
        // The twin is fresh for Frank and rotten for the others.
        if (static_cast<std::int64_t>(levelNumber) >= static_cast<std::int64_t>(config.minRottenLevel) - 1 &&
            right->HasRottenSkin() && config.rottenVegieChance > 0 &&
            config.rottenVegieChance >= engine::Random::value())
            logic->blendables.push_back(Copy(right, !frank));
    }

    std::vector<std::shared_ptr<Vegetable>> rottenCapable;
    if (frank && skipDecoys) {
        for (const auto& t : current->tasks)
            if (t.vegetable && t.vegetable->HasRottenSkin()) rottenCapable.push_back(t.vegetable);
    }
    // One entry so far means two more picks, and a twin leaves one. The picks do not exclude what
    // is already listed, so duplicates can occur.
    const int missing = 3 - static_cast<int>(logic->blendables.size());
    for (int i = 0; i < missing; ++i) {
        std::shared_ptr<Vegetable> drawn = current->tasks[static_cast<size_t>(engine::Random::Range(0, taskCount))].vegetable;
        if (frank && skipDecoys) {
            if (auto rotten = CollectionExt::GetRandomOrDefault(rottenCapable)) drawn = rotten;
        }
        // An empty task is skipped without a new draw, so the list can end with fewer than three
        // entries.
        if (!drawn) continue;
        logic->blendables.push_back(frank && drawn->HasRottenSkin() ? Copy(drawn, true) : drawn);
    }
}

void World::GenerateBlendableListForBonusLevel(const std::shared_ptr<Vegetable>& blendable) {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    logic->blendables.clear();
    if (blendable) logic->blendables.push_back(blendable);
}

// Lists each task's blendable as often as the task counts it, with a count below 1 taken as 1:
// counts of 2 and 0 for A and B give A, A, B. Null blendables stay in, so the colours and marker
// sprites built from this list keep the same positions.
std::vector<std::shared_ptr<Vegetable>> World::GetVegetablesForStageIdx(int index) const {
    std::vector<std::shared_ptr<Vegetable>> out;
    if (index < 0 || index >= static_cast<int>(stages.size()) || !stages[static_cast<size_t>(index)]) return out;
    for (const auto& task : stages[static_cast<size_t>(index)]->tasks)
        for (int i = 0; i < std::max(task.count, 1); ++i) out.push_back(task.vegetable);
    return out;
}

std::vector<engine::Color> World::GetColorsForVegetablesForStageIdx(int index) const {
    const bool frank = TypeOf(customer) == CustomerType::Frank;
    std::vector<engine::Color> out;
    for (const auto& v : GetVegetablesForStageIdx(index)) {
        if (!v) {
            out.push_back(engine::Color::white());
            continue;
        }
        // The rotten colour applies when Frank is the customer and the blendable has a rotten
        // skin, or when this particular instance is already marked rotten.
        out.push_back((frank && v->HasRottenSkin()) || v->isInstanceRotten ? v->rottenColor : v->color);
    }
    return out;
}

std::vector<std::pair<SpriteName, SpriteName>> World::GetSpritesForGlassMarkersForStageIdx(int index) const {
    const bool frank = TypeOf(customer) == CustomerType::Frank;
    std::vector<std::pair<SpriteName, SpriteName>> out;
    for (const auto& v : GetVegetablesForStageIdx(index)) {
        if (!v) {
            out.emplace_back();
            continue;
        }
        // For Frank the first sprite is the rotten icon, or the normal one if there is none, and
        // the second stays the normal icon. In other cases both are the same.
        if (frank && v->HasRottenSkin())
            out.emplace_back(v->rottenUiIcon.empty() ? v->uiIcon : v->rottenUiIcon, v->uiIcon);
        else
            out.emplace_back(v->uiIcon, v->uiIcon);
    }
    return out;
}

int World::TaskEntryCount() const { return stage ? static_cast<int>(stage->tasks.size()) : 0; }

// One colour per task whatever its count, unlike the per-index lists above, so its length equals
// TaskEntryCount.
std::vector<engine::Color> World::TaskEntryColors() const {
    std::vector<engine::Color> colors;
    if (!stage) return colors;
    for (const auto& task : stage->tasks)
        colors.push_back(task.vegetable ? task.vegetable->GetColor(false) : engine::Color::white());
    return colors;
}

// The level's own environment comes first; otherwise the overall level goes round the catalogue's
// list. It has to be set before SetupTable, which takes the table template from it.
void World::SetEnvironment() {
    ResourceManager* resources = The::resources.Get();
    environment = level && level->environment ? level->environment : nullptr;
    if (!environment && resources && !resources->environments.empty()) {
        const int count = static_cast<int>(resources->environments.size());
        const int overallLevel = Var::gameSaveData.levelPack.overallLevel;
        // The second modulo keeps the index valid for a negative level: with four environments,
        // level 9 gives 1 and level -1 gives 3.
        environment = resources->environments[static_cast<size_t>(((overallLevel % count) + count) % count)];
    }
    overrideMaterials = environment ? environment->overrideMaterials : Environment::OverrideMaterialSettings{};
    SetupTable();
    SetupBar();
}

void World::SetupTable() {
    if (!environment || !environment->tableSkinTemplate) return;
    engine::Transform* holder = levelHolder ? levelHolder : &transform();
    table = InstantiateTemplate(environment->tableSkinTemplate.Get(), holder->position(), holder->rotation(), holder);
    if (table) table->Setup(environment.get());
}

// Runs after the customer line, since it copies each queued customer's look onto a second, larger
// figure at the bar's own view points. Customers beyond the last point share it.
void World::SetupBar() {
    if (!bar) return;
    for (int i = 0; i < static_cast<int>(customers.size()); ++i) {
        Customer* queued = customers[static_cast<size_t>(i)].Get();
        engine::Transform* point = ViewPoint(bar->customerBarViewPoints, i);
        Customer* customerTemplate = i < static_cast<int>(queuedTemplates_.size()) ? queuedTemplates_[i].Get() : nullptr;
        if (!queued || !point || !customerTemplate) continue;
        // The bar view shows a second copy of every queued customer.
        Customer* copy = PlaceCustomer(customerTemplate, point, point, 4.5f);
        if (!copy) continue;
        copy->SetSpawnRotation(copy->transform().eulerAngles());
        // The copies are not to walk in by themselves, whatever the queued customer was told.
        copy->autoComeIn = false;
        copy->lineIdleIndex = queued->lineIdleIndex;
        // The bar copy wears what the queued customer drew.
        copy->hairId = queued->hairId;
        copy->SetHeadId(queued->headId);
        copy->SetTopId(queued->topId);
        copy->SetPantsId(queued->pantsId);
        bar->barSceneCustomers.emplace_back(copy);
    }
    bar->SetBarMode(BarController::BarMode::Game);
}

void World::AddGarbageObject(engine::SceneObject* go) { garbageObjects.emplace_back(go); }

void World::ClearGarbage() {
    // An entry may have been destroyed elsewhere since it was added, so each reference is tested
    // before it is destroyed.
    for (auto& go : garbageObjects)
        if (go) engine::Destroy(go.Get());
    garbageObjects.clear();
}

const int World::SET_COLOR_ID = engine::Shader::PropertyToID("_SetColor");
const int World::SET_COLOR_AMOUNT_ID = engine::Shader::PropertyToID("_SetColorAmount");

namespace {
bool MusicOn() { return Var::settingsSaveData.musicEnabled; }

void PlayCurtainSound() {
    if (ResourceManager* resources = The::resources.Get())
        Audio::PlayClip(resources->sounds.curtainsTransition.get(), 1.0f, 1.0f, false);
}

// The cover colour: the bar counter's pattern colour, or the colour already on screen when the
// counter has no pattern (so a missing pattern never stops the fade).
engine::Color CoverColor(const World& world) {
    const BarController* bar = world.bar.Get();
    const Upgradable* counter = bar ? bar->barSlot.Get() : nullptr;
    const BackgroundPattern* pattern = counter ? counter->backgroundPattern.Get() : nullptr;
    return pattern ? pattern->color : engine::Shader::GetGlobalColor(World::SET_COLOR_ID);
}

// How far a timed step has come after `delta` more seconds of a `duration`; 0 applies at once.
float Advance(float t, float delta, float duration) { return duration > 0 ? t + delta / duration : 1.0f; }
}  // namespace

// Uncovers the scene in one second by fading the amount to 0, keeping the colour already on
// screen.
engine::Coroutine World::FadeIntoEnvironment(bool playSound) {
    if (playSound) PlayCurtainSound();
    return FadeBackground(0, 1);
}

engine::Coroutine World::FadeIntoBackgroundColor(bool closeImmediately) {
    const engine::Color cover = CoverColor(*this);
    if (closeImmediately) {
        // A fade still running would overwrite the closed values on its next frame, so it is
        // stopped first. This path returns an empty coroutine and plays no curtain sound.
        backgroundFade_.Stop();
        SetBackgroundValues(cover, 1);
        return {};
    }
    // With nothing covered yet, the new colour can be set unseen, so the fade changes only the
    // amount. A partly closed cover instead blends from the colour it shows.
    if (engine::Shader::GetGlobalFloat(SET_COLOR_AMOUNT_ID) <= 0) SetBackgroundValues(cover, 0);
    PlayCurtainSound();
    return FadeBackground(cover, 1, 1);
}

engine::Coroutine World::FadeBackground(float colorAmount, float duration) {
    return FadeBackground(engine::Shader::GetGlobalColor(SET_COLOR_ID), colorAmount, duration);
}

engine::Coroutine World::FadeBackground(engine::Color color, float colorAmount, float duration) {
    // Timed fades all run through this one slot, which is what lets an immediate close stop
    // whichever is in progress.
    return backgroundFade_.Run(FadeBackgroundSequence(color, colorAmount, duration));
}

engine::Sequence World::FadeBackgroundSequence(engine::Color color, float colorAmount, float duration) {
    // Starting from the values on screen, and not from fixed ones, lets a fade that takes over
    // from an unfinished one continue without a jump.
    const engine::Color startColor = engine::Shader::GetGlobalColor(SET_COLOR_ID);
    const float startAmount = engine::Shader::GetGlobalFloat(SET_COLOR_AMOUNT_ID);
    float t = 0;
    if (duration <= 0) {
        SetBackgroundValues(color, colorAmount);
        co_return;
    }
    while (t < 1) {
        co_yield nullptr;
        // With a duration of 2 seconds, a frame of 0.1 seconds moves `t` by 0.05. The loop ends
        // after the step that reaches or passes 1, so the final values are written before it
        // stops.
        t = Advance(t, engine::Time::deltaTime(), duration);
        const float a = Quorvel::Math::Curves::smooth.Evaluate(t);
        SetBackgroundValues(engine::Color::Lerp(startColor, color, a), Lerp(startAmount, colorAmount, a));
    }
}

// Keeps four things in step with the cover: its colour, its amount, the ambient volume and the
// counter pattern's alpha. The volume goes from 1 when open to the closed volume at amount 1, and
// is 0 while music is off.
void World::SetBackgroundValues(engine::Color color, float amount) {
    engine::Shader::SetGlobalColor(SET_COLOR_ID, color);
    engine::Shader::SetGlobalFloat(SET_COLOR_AMOUNT_ID, amount);
    if (ambientSource) ambientSource->volume = MusicOn() ? Lerp(1, CURTAINS_CLOSED_AMBIENT_VOLUME, amount) : 0.0f;
    const BarController* owner = bar.Get();
    const Upgradable* counter = owner ? owner->barSlot.Get() : nullptr;
    if (BackgroundPattern* pattern = counter ? counter->backgroundPattern.Get() : nullptr) pattern->SetAlpha(amount);
}

void World::SwitchMusicSource(engine::AudioSource* targetSource, float sourceVolume, float transitionDuration) {
    // With music off, all sources are muted at once and no transition starts, so the target is not
    // played either.
    if (!MusicOn()) {
        for (auto& source : musicSources)
            if (source) source->volume = 0;
        return;
    }
    StartCoroutine(MusicTransition(targetSource, sourceVolume, transitionDuration));
}

engine::Sequence World::MusicTransition(engine::Ref<engine::AudioSource> target, float volume, float duration) {
    // A target that is to be heard must be playing before its volume rises. With a volume of 0 it
    // is not started.
    if (target && volume > 0 && !target->isPlaying()) target->Play();
    const float startVolume = target ? target->volume : 0.0f;
    float t = 0;
    while (t < 1) {
        // Music switched off meanwhile: the switch has silenced everything; do not raise it again.
        if (!MusicOn()) co_return;
        t = Advance(t, engine::Time::deltaTime(), duration);
        const float a = Quorvel::Math::Curves::smooth.Evaluate(t);
        // The other sources fade from their current volume on each frame, so the reductions
        // multiply and they sink faster than the target rises. From 0.8, an `a` of 0.5 gives 0.4,
        // and then 0.75 gives 0.1.
        for (auto& source : musicSources)
            if (source && source != target) source->volume = Lerp(source->volume, 0, a);
        if (target) target->volume = Lerp(startVolume, volume, a);
        // The first step is applied before any waiting, and a duration of 0 finishes without a
        // wait because Advance returns 1 at once.
        if (t < 1) co_yield nullptr;
    }
}
