/*
 * Runs the bar's fixtures: loads their saved levels, builds their models, handles selection and
 * upgrades, and works out what they earn. BarController loads the levels first; each Upgradable
 * then picks its model, pattern, price and income by its level. The fixtures share state through
 * the bar found in The::world, which holds the one selected fixture and the list of income
 * increasers whose percentages raise the generated amounts. BarIncome does the arithmetic on times
 * passed in as ticks. BarCharacterController reads the table levels, so it has to start after they
 * are loaded.
 */
#include "gameplay/BarController.h"

#include "foundation/ShowObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectExt.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLogic.h"
#include "gameplay/PlayView.h"
#include "gameplay/TableSkin.h"
#include "gameplay/World.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {
constexpr std::int64_t DEFAULT_GATHER_TIME = 3600;
constexpr int MAX_PATRONS = 3;
constexpr int PATRON_TABLE_LEVEL = 2;

// Null when there is no world or the world has no bar, so callers check the result before using
// it.
BarController* Bar() {
    World* world = The::world.Get();
    return world ? world->bar.Get() : nullptr;
}

using objects::Show;
}  // namespace

// ---------------------------------------------------------------- income arithmetic

std::int64_t BarIncome::SecondsBetween(std::int64_t from, std::int64_t to) {
    std::int64_t difference = 0;
    // On overflow the sign is lost, so the order of the two times picks the end to saturate to:
    // the minimum when `to` is earlier, the maximum otherwise.
    if (__builtin_sub_overflow(to, from, &difference))
        difference = to < from ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // Integer division drops the fraction towards zero: 1.9 seconds count as 1, and -1.9 as -1.
    return difference / engine::Clock::TICKS_PER_SECOND;
}

namespace {
// A broken remote gather time is reported once per run, not on every read.
bool gatherTimeWarned = false;
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register([] { gatherTimeWarned = false; });
}  // namespace

std::int64_t BarIncome::GatherTime() {
    const std::int64_t configured = PelmoraGameConfig::Current().currencyGatherTime;
    if (configured > 0) return configured;
    if (!gatherTimeWarned) {
        gatherTimeWarned = true;
        engine::Debug::LogWarning("currencyGatherTime is " + std::to_string(configured) + "; using " +
                                  std::to_string(DEFAULT_GATHER_TIME) + " seconds");
    }
    return DEFAULT_GATHER_TIME;
}

BarIncome::Generated BarIncome::Calculate(float income, float increasePercent, std::int64_t nowTicks,
                                          std::int64_t lastCollected, std::int64_t gatherTime) {
    // Replacing a gather time of 0 or less keeps the division by g below from dividing by zero.
    const double g = static_cast<double>(gatherTime > 0 ? gatherTime : GatherTime());
    const double s = static_cast<double>(SecondsBetween(lastCollected, nowTicks));
    // Capping at g means elapsed time never yields more than one period. With income 10, increase
    // 20 and g 3600, 5400 seconds are cut to 3600: one period, 0 seconds spent, and 10 / 100 * 20
    // + 10 = 12 earned. After 1800 seconds there are 0 periods, nothing is earned and secondsSpent
    // is 1800.
    const double c = std::min(s, g);
    const double periods = std::floor(c / g);
    Generated out;
    out.secondsSpent = std::fmod(c, g);
    const float a = income * static_cast<float>(periods);
    out.amount = static_cast<double>(a) / 100.0 * static_cast<double>(increasePercent) + static_cast<double>(a);
    return out;
}

std::string BarIncome::FormatTimeLeft(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // 3725 seconds become 62 minutes and 5 seconds, "62:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::string BarIncome::TimeLeftText(std::int64_t nowTicks, std::int64_t lastCollected, std::int64_t gatherTime) {
    constexpr std::int64_t second = engine::Clock::TICKS_PER_SECOND;
    std::int64_t next = 0;
    if (__builtin_add_overflow(lastCollected, gatherTime * second, &next)) next = std::numeric_limits<std::int64_t>::max();
    // The payout moment is rounded down to a whole second. A payout at 100.7 s counts as 100 s, so
    // at 40.2 s there are 59.8 s left, shown as "00:59".
    next -= next % second;
    std::int64_t left = 0;
    if (__builtin_sub_overflow(next, nowTicks, &left)) left = next < nowTicks ? 0 : std::numeric_limits<std::int64_t>::max();
    // This also catches a payout that is already due, where `left` is zero or negative.
    if (left < second) return {};
    return FormatTimeLeft(left / second);
}

// ---------------------------------------------------------------- patterns and models

void BackgroundPattern::Setup() {
    const engine::Renderer* first = renderers.empty() ? nullptr : renderers.front().Get();
    // Without a first renderer or its material nothing is changed; `material` stays unset on a new
    // pattern, and SetAlpha then does nothing.
    if (!first || !first->sharedMaterial()) return;
    // Fading changes the material's colour, so the pattern works on a copy; otherwise everything
    // else drawn with the shared material would fade too.
    material = std::make_shared<engine::Material>(*first->sharedMaterial());
    material->name += " (Instance)";
    startColor = material->color();
    for (auto& renderer : renderers)
        if (renderer) renderer->SetSharedMaterial(material);
}

void BackgroundPattern::SetAlpha(float alpha) {
    if (!material) return;
    // Starting from startColor rather than the current colour keeps repeated calls from
    // compounding: a start alpha of 0.8 with `alpha` 0.5 gives 0.4 however often it is set.
    engine::Color c = startColor;
    c.a *= alpha;
    material->SetColor(c);
}

void BarEnvironmentSkinController::SetEnvMaterial(const std::shared_ptr<engine::Material>& envMaterial,
                                                  const std::shared_ptr<engine::Material>& cloudMaterial) {
    auto listed = [](const std::vector<engine::Ref<engine::Renderer>>& list, const engine::Renderer* r) {
        return std::any_of(list.begin(), list.end(), [r](const auto& x) { return x.Get() == r; });
    };
    // The list is rebuilt on each call, so calling again adds no duplicates. Cloud and highlight
    // renderers are left out, which lets the highlights keep their own material.
    renderers.clear();
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        if (!listed(cloudRenderers, r) && !listed(highlightRenderers, r)) renderers.emplace_back(r);
    if (envMaterial)
        for (auto& r : renderers)
            if (r) r->SetSharedMaterial(envMaterial);
    if (cloudMaterial)
        for (auto& r : cloudRenderers)
            if (r) r->SetSharedMaterial(cloudMaterial);
}

// ---------------------------------------------------------------- one fixture

const std::string& Upgradable::SaveName() const { return gameObject().name; }

// Three levels have indexes 0 to 2, so level 2 is the last. The size is cast to int before the
// subtraction because an unsigned 0 - 1 would wrap to a huge number. A fixture without data counts
// as being at its last level, so it has price 0 and cannot be upgraded.
bool Upgradable::AtMaxLevel() const { return !data || level >= static_cast<int>(data->upgradeLevels.size()) - 1; }

int Upgradable::GetUpgradePrice() const {
    if (AtMaxLevel()) return 0;
    // The price is stored with the level it leads to, so level 0 reads entry 1. A level below -1
    // is treated as -1 and reads entry 0.
    return data->upgradeLevels[static_cast<size_t>(std::max(level, -1) + 1)].price;
}

float Upgradable::GetIncomeAmount() const {
    if (!data || data->upgradeLevels.empty()) return 0;
    // An out-of-range level earns as the nearest existing one. The result is money for an Add
    // fixture but is summed as percentage points for an Increase fixture.
    const int index = std::clamp(level, 0, static_cast<int>(data->upgradeLevels.size()) - 1);
    return data->upgradeLevels[static_cast<size_t>(index)].incomeModifier * data->baseIncome;
}

// Only reads the state: lastTimeCollected stays as it is, so repeated calls count from the same
// collection. Without a bar the increase is 0 percent.
double Upgradable::CalculateGeneratedAmount(double& secondsSpent) const {
    BarController* bar = Bar();
    const BarIncome::Generated generated =
        BarIncome::Calculate(GetIncomeAmount(), bar ? bar->GetIncomeIncrease() : 0.0f, engine::Clock::UtcNowTicks(),
                             lastTimeCollected, BarIncome::GatherTime());
    secondsSpent = generated.secondsSpent;
    return generated.amount;
}

void Upgradable::Setup(bool deselect) {
    if (skinHolder) TransformExt::DestroyChildren(*skinHolder);
    // The old model has just been destroyed, so its skin is dropped before a new one is looked up.
    // It stays unset when there is no model or the model has no skin component.
    barEnvSkin = nullptr;
    if (data && !data->upgradeLevels.empty() && skinHolder) {
        const int index = std::clamp(level, 0, static_cast<int>(data->upgradeLevels.size()) - 1);
        if (engine::SceneObject* model =
                engine::Templates::Instantiate(data->upgradeLevels[static_cast<size_t>(index)].levelModel, skinHolder))
            barEnvSkin = model->GetComponentInChildren<BarEnvironmentSkinController>(true);
    }
    SetupBackgroundPatterns();
    if (barEnvSkin) {
        ResourceManager* resources = The::resources.Get();
        World* world = The::world.Get();
        // Day materials are the fallback when the world or its table is missing.
        const bool dusk = world && world->table && world->table->currentPaletteType == TableSkin::PaletteType::Dusk;
        if (resources) {
            const auto& m = resources->materials;
            if (dusk)
                barEnvSkin->SetEnvMaterial(m.envDuskMaterial, m.cloudDuskMaterial);
            else
                barEnvSkin->SetEnvMaterial(m.envDayMaterial, m.cloudDayMaterial);
        }
    }
    // Passing false leaves the continue button's animation alone. Deselect clears the bar's
    // selection whichever fixture holds it.
    if (deselect) Deselect(false);
}

void Upgradable::SetupBackgroundPatterns() {
    if (!data || data->upgradeLevels.empty()) return;
    const int index = std::clamp(level, 0, static_cast<int>(data->upgradeLevels.size()) - 1);
    const std::string& pattern = data->upgradeLevels[static_cast<size_t>(index)].backgroundPattern;
    if (pattern.empty()) return;
    World* world = The::world.Get();
    engine::SceneObject* copy = engine::Templates::Instantiate(pattern, engine::Vector3::zero(),
                                                                engine::Quaternion::identity(),
                                                                world ? &world->transform() : nullptr);
    BackgroundPattern* created = copy ? copy->GetComponentInChildren<BackgroundPattern>(true) : nullptr;
    // `backgroundPattern` is assigned only once a copy with the component exists, so
    // SetGradablePatternsIfMissing can try again for a fixture that still has none.
    if (!created) return;
    backgroundPattern = created;
    created->Setup();
    if (world) world->SetBackgroundValues(engine::Shader::GetGlobalColor(World::SET_COLOR_ID), 0);
}

void Upgradable::ShowHighlight(bool shown) {
    if (!barEnvSkin) return;
    for (auto& r : barEnvSkin->highlightRenderers)
        if (r) r->gameObject().SetActive(shown);
}

void Upgradable::Select() {
    BarController* bar = Bar();
    if (!bar) return;
    // During the tutorial only the bar counter and the roof react to selection.
    if (Var::gameSaveData.barTutorial && bar->barSlot.Get() != this && bar->barRoofSlot.Get() != this) return;
    // Selecting the selected fixture again toggles it off and turns the continue button's
    // animation back on.
    if (bar->selectedUpgardable.Get() == this) {
        Deselect(true);
        return;
    }
    if (Upgradable* previous = bar->selectedUpgardable.Get()) previous->Deselect(false);
    if (PlayView* view = The::playView.Get()) view->SetContinueButtonAnimationStatus(false);
    // Must come after the previous fixture's Deselect, which sets this reference to null.
    bar->selectedUpgardable = this;
    ShowHighlight(true);
    if (UpgradeSlotView* widget = representingUIElement.Get()) widget->Select();
}

void Upgradable::Deselect(bool changePlayButtonAnimationStatus) {
    if (BarController* bar = Bar()) bar->selectedUpgardable = nullptr;
    ShowHighlight(false);
    if (UpgradeSlotView* widget = representingUIElement.Get()) widget->Deselect();
    if (changePlayButtonAnimationStatus)
        if (PlayView* view = The::playView.Get()) view->SetContinueButtonAnimationStatus(true);
}

// Takes no payment. A caller that needs the price has to read GetUpgradePrice first, because
// afterwards it returns the price of the following level.
bool Upgradable::Upgrade(bool deselect) {
    if (AtMaxLevel()) return false;
    level += 1;
    Var::GameSaveData::SavedUpgradable& record = Var::gameSaveData.savedUpgradableDictionary[SaveName()];
    // Only the level changes in the record; its collection time is kept.
    record.level = level;
    Var::gameSaveData.Save();
    // Has to follow the level change, since the model and the pattern are picked by `level`.
    Setup(deselect);
    BarController* bar = Bar();
    if (upgradeEffect && bar && bar->upgradeEffectsHolder)
        engine::Templates::Instantiate(upgradeEffect->gameObject().name, transform().position(),
                                       engine::Quaternion::identity(), bar->upgradeEffectsHolder);
    return true;
}

// ---------------------------------------------------------------- the bar

void BarController::Awake() { cachedTransform = &transform(); }

void BarController::Start() { LoadUpgradables(); }

void BarController::LoadUpgradables() {
    // The tables stay hidden during the tutorial until ZoomOutSequence turns them on.
    if (Var::gameSaveData.barTutorial)
        for (auto& table : tableSlots)
            if (table) table->gameObject().SetActive(false);
    for (auto& fixture : upgradables)
        if (fixture) fixture->Setup(true);
    // The saved levels are read only once. A later call would just rebuild the models from the
    // levels already in memory.
    if (initialized) return;
    initialized = true;
    auto& saved = Var::gameSaveData.savedUpgradableDictionary;
    const std::int64_t now = engine::Clock::UtcNowTicks();
    for (auto& ref : upgradables) {
        Upgradable* fixture = ref.Get();
        if (!fixture) continue;
        const std::string& name = fixture->SaveName();
        // A fixture without a record starts at level 0 with its income period beginning now, so it
        // has nothing to collect yet.
        if (!saved.ContainsKey(name)) saved[name] = Var::GameSaveData::SavedUpgradable{0, now};
        const Var::GameSaveData::SavedUpgradable record = saved[name];
        // A level the fixture no longer has (an edited save, fewer levels shipped) is clamped here;
        // the file keeps what it holds.
        const int levels = fixture->data ? static_cast<int>(fixture->data->upgradeLevels.size()) : 1;
        // With four levels a saved 7 becomes 3 and a saved -1 becomes 0. Without data the count is
        // taken as 1, which gives level 0.
        fixture->level = std::clamp(record.level, 0, std::max(levels - 1, 0));
        fixture->lastTimeCollected = record.lastCollected;
        // Once the first upgrade has been made, the counter and the roof are at least level 1.
        // This runs before Setup so that the model built is the raised level's.
        if (Var::gameSaveData.barFirstUpgradeMade && (ref == barSlot || ref == barRoofSlot) && fixture->level <= 0) {
            fixture->level = 1;
            saved[name] = Var::GameSaveData::SavedUpgradable{1, now};
        }
        fixture->Setup(true);
        // The search keeps a fixture that appears twice in `upgradables` from adding its
        // percentage twice.
        if (fixture->data && fixture->data->incomeType == UpgradableData::IncomeType::Increase &&
            std::find(incomeIncreasers.begin(), incomeIncreasers.end(), ref) == incomeIncreasers.end())
            incomeIncreasers.push_back(ref);
    }
    Var::gameSaveData.Save();
}

void BarController::SetBarMode(BarMode newMode) {
    // `mode` starts as None, so the first switch to Game or Upgrade always goes through.
    if (newMode == mode) return;
    mode = newMode;
    for (auto& object : hideInGameMode) Show(object, mode != BarMode::Game);
    UpdateShelfStatus();
    World* world = The::world.Get();
    if (world && world->table)
        for (auto& object : world->table->objectsToHideInBarView) Show(object, mode != BarMode::Upgrade);
    // Before the first tutorial upgrade the bar scene's own customers are hidden on entering the
    // upgrade view. This method does not show them again, unlike the world's customers below, who
    // return when the mode changes back.
    if (mode == BarMode::Upgrade && Var::gameSaveData.barTutorial && !Var::gameSaveData.barFirstUpgradeMade)
        for (auto& customer : barSceneCustomers)
            if (customer) customer->gameObject().SetActive(false);
    if (world)
        for (auto& customer : world->customers)
            if (customer) customer->gameObject().SetActive(mode != BarMode::Upgrade);
}

void BarController::UpdateShelfStatus() {
    if (!barSlot || !barSlot->barEnvSkin) return;
    for (auto& object : barSlot->barEnvSkin->objectsToHide) Show(object, mode != BarMode::Game);
}

float BarController::GetIncomeIncrease() const {
    float sum = 0;
    // Fixtures giving 5 and 7.5 sum to 12.5, which Calculate applies as 12.5 percent on top of the
    // income.
    for (const auto& fixture : incomeIncreasers)
        if (fixture) sum += fixture->GetIncomeAmount();
    return sum;
}

void BarController::SetGradablePatternsIfMissing() {
    // Works on the world's current bar, which is looked up here instead of using this object's own
    // list.
    BarController* bar = Bar();
    if (!bar) return;
    for (auto& fixture : bar->upgradables)
        if (fixture && !fixture->backgroundPattern) fixture->SetupBackgroundPatterns();
}

void BarController::ZoomOut() { StartCoroutine(ZoomOutSequence()); }

engine::Sequence BarController::ZoomOutSequence() {
    for (auto& table : tableSlots)
        if (table) table->gameObject().SetActive(true);
    if (PlayView* view = The::playView.Get()) view->ClearUpgradeTransition();
    co_yield engine::WaitForSeconds{1};
    if (GameLogic* logic = The::gameLogic.Get()) logic->SetGameState(GameLogic::GameState::BarUpgrade, true);
    co_yield engine::WaitForSeconds{1};
    // The flag is cleared and saved only after the state change and both waits. Until then Select
    // keeps its tutorial limit, and a sequence cut short leaves the tutorial unfinished in the
    // save.
    Var::gameSaveData.barTutorial = false;
    Var::gameSaveData.Save();
    for (auto& fixture : upgradables)
        if (fixture)
            if (UpgradeSlotView* widget = fixture->representingUIElement.Get()) widget->RefreshPositions();
    // Lets a frame pass between repositioning the widgets and opening the upgrade screen.
    co_yield nullptr;
    if (PlayView* view = The::playView.Get()) view->OpenBarUpgrade();
}

// ---------------------------------------------------------------- patrons

void BarCharacterController::Awake() {
    // All patrons start hidden, so Start only has to turn on the chosen ones.
    for (auto& patron : barCharacter) Show(patron, false);
}

void BarCharacterController::Start() {
    const int tables = static_cast<int>(tableSlot.size());
    // The loop stops one short of the end, so the last table slot gets no patron: with four slots
    // only indexes 0 to 2 are tried.
    for (int k = 0; k < tables - 1; ++k) {
        const Upgradable* table = tableSlot[static_cast<size_t>(k)].Get();
        if (!table || table->level < PATRON_TABLE_LEVEL) continue;
        // Each table that qualifies has about an even chance of a patron, until MAX_PATRONS are
        // seated. Earlier slots are tried first, so later ones may go empty once the limit is
        // reached.
        if (engine::Random::value() > 0.5f || counter >= MAX_PATRONS) continue;
        // The patron list may be shorter than the table list or have gaps; such a table is passed
        // over and does not count towards the limit.
        if (k < static_cast<int>(barCharacter.size()) && barCharacter[static_cast<size_t>(k)]) {
            barCharacter[static_cast<size_t>(k)]->SetActive(true);
            counter += 1;
        }
    }
}
