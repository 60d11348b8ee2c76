// The catalogue's stage content picks. Every pick that many screens ask for during one visit seeds
// the shared generator from the saved level first, so they all get the same answer; the generator
// is left in its seeded state for the draws that follow.

#include <algorithm>

#include "data/CurrentVisit.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/ZarnokInitializer.h"
#include "foundation/CollectionExt.h"
#include "platform/Random.h"

namespace {
// Assumes the level counter has already advanced when levelComplete is true. Level 7 is seeded
// with 7 during play; once AdvanceLevel has made it 8, 8 - 1 gives 7 again, so the completion
// screen repeats the picks of the level just played.
int SeedFor(int overallLevel, bool levelComplete) { return levelComplete ? overallLevel - 1 : overallLevel; }

// Matches by type and name through Equals, not by address, so entries loaded from a save still
// match the catalogue's objects.
bool IsSkippedProgressionReward(const IUnlockable& item) {
    for (const auto& entry : Var::gameSaveData.skippedProgressionRewards)
        if (entry.Equals(item)) return true;
    return false;
}

/// A handle to a catalogue object in the shape of an owned prize; the catalogue keeps it alive.
std::shared_ptr<IUnlockable> Borrowed(IUnlockable* item) { return std::shared_ptr<IUnlockable>(std::shared_ptr<void>(), item); }
}  // namespace

void ResourceManager::CocktailsToLevels() {
    // With no cocktails the existing levels stay; otherwise they are replaced as a whole.
    if (cocktails.empty()) return;
    levels.clear();
    for (const auto& cocktail : cocktails)
        if (cocktail) levels.push_back(cocktail->ToGameLevel());
}

std::vector<std::shared_ptr<GameLevel>> ResourceManager::GetLevels() const {
    // Remote levels replace the catalogue's own entirely; the two lists are never merged.
    const auto& source = ZarnokInitializer::remoteGameLevels.empty() ? levels : ZarnokInitializer::remoteGameLevels;
    std::vector<std::shared_ptr<GameLevel>> playable;
    // Null entries are passed through, so callers must check each element.
    for (const auto& level : source)
        if (!level || !level->isLevelGenerator) playable.push_back(level);
    return playable;
}

JuiceGlass* ResourceManager::PickStageGlass(const GameStage* stage, int overallLevel, bool fromStage,
                                            bool levelComplete) const {
    JuiceGlass* defaultGlass = juiceGlasses.empty() ? nullptr : juiceGlasses.front().Get();
    if (!fromStage) return defaultGlass;
    // The stage's own glass counts only if HasEntry confirms it; otherwise the seeded draw below
    // decides.
    if (stage && stage->glass && HasEntry(*stage->glass)) return stage->glass.Get();

    // The returns above leave the shared generator untouched; only a real draw reseeds it.
    engine::Random::InitState(SeedFor(overallLevel, levelComplete));
    std::vector<JuiceGlass*> candidates;
    for (const auto& glass : GetFilteredJuiceGlasses(true))
        if (glass.Get() != defaultGlass) candidates.push_back(glass.Get());
    JuiceGlass* picked = CollectionExt::GetRandomOrDefault(candidates);
    return picked ? picked : defaultGlass;
}

std::optional<ResourceManager::Decor> ResourceManager::PickStageDecor(const GameLevel* level, GameStage* stage,
                                                                     int overallLevel, bool levelComplete) const {
    const int seed = SeedFor(overallLevel, levelComplete);
    engine::Random::InitState(seed);
    const auto position = stage ? stage->decorationPosition : GameStage::DecorationPosition::Left;

    UnlockableTag* decoration = nullptr;
    if (stage && !stage->decorations.empty()) {
        // A generator level draws from the stage's list, while an authored level takes its first
        // entry.
        decoration = level && level->isLevelGenerator ? CollectionExt::GetRandomOrDefault(stage->decorations).Get()
                                                      : stage->decorations.front().Get();
    }
    if (decoration && (decoration->IsSpecial() || decoration->GetIsUnlockedFromStart() || HasEntry(*decoration)))
        return Decor(*decoration, position);

    // The draw above may have advanced the generator. Seeding again makes the fallback pick depend
    // on the seed and the owned list alone, whether or not that draw took place.
    engine::Random::InitState(seed);
    std::vector<Decor> owned = GetAllUnlockedDecorations();
    if (owned.empty()) return std::nullopt;  // nothing owned: the caller shows no decoration
    Decor picked = CollectionExt::GetRandomOrDefault(owned);
    // The stage decides the side, replacing the position stored with the owned entry.
    picked.position = position;
    return picked;
}

CocktailEffect* ResourceManager::PickStageCocktailEffect(const GameStage* stage, const Customer* customer) const {
    // This customer type overrides the stage's effect, and does so even without a stage.
    if (customer && customer->customerType == CustomerType::Frank) return effects.rottenCocktailEffect.Get();
    return stage ? stage->effect.Get() : nullptr;
}

std::shared_ptr<IUnlockable> ResourceManager::GetLevelProgressionUnlockable() const {
    if (levelProgressionUnlockPath) {
        for (const auto& skin : levelProgressionUnlockPath->unlockPath) {
            // Path order decides the prize: if the first skin is owned, the second skipped and the
            // third new, the third is returned. Nothing is recorded here, so repeated calls give
            // the same skin until the save data or the path changes.
            if (!skin || skin->GetIsUnlockedFromStart() || HasEntry(*skin) || IsSkippedProgressionReward(*skin)) continue;
            // This pointer owns nothing and must not outlive the catalogue, unlike the money prize
            // below, which the caller really shares.
            return Borrowed(skin.Get());
        }
    }
    // A prize never takes money, whatever amount the remote tuning gives.
    auto money =
        std::make_shared<MoneyUnlockable>(std::max(0, PelmoraGameConfig::Current().levelProgressionMoneyAmount), 1.0f);
    // A non-empty icon set here wins over the general money prize icon that MoneyUnlockable would
    // otherwise fall back to.
    money->luckyWheelPrizeSprite = sprites.levelProgressionMoneyIcon;
    return money;
}

JuiceGlass* ResourceManager::GetStageGlass(bool fromStage, bool levelComplete) const {
    return PickStageGlass(CurrentVisit::Get().stage, Var::gameSaveData.levelPack.overallLevel, fromStage, levelComplete);
}

std::optional<ResourceManager::Decor> ResourceManager::GetStageDecor(bool levelComplete) const {
    // One read of the visit supplies both level and stage, so the two belong together.
    const CurrentVisit visit = CurrentVisit::Get();
    return PickStageDecor(visit.level, visit.stage, Var::gameSaveData.levelPack.overallLevel, levelComplete);
}

CocktailEffect* ResourceManager::GetStageCocktailEffect(const GameStage* gameStage) const {
    const CurrentVisit visit = CurrentVisit::Get();
    // The customer still comes from the current visit when a stage is passed in, so the customer
    // override applies to that stage too.
    return PickStageCocktailEffect(gameStage ? gameStage : visit.stage, visit.customer);
}

// Unlike the stage picks this does not seed the generator, so two calls may return different
// skins. Null means there is nothing left to offer.
Skin* ResourceManager::GetRandomOfferReward() const {
    std::vector<Skin*> candidates;
    for (const auto& skin : randomOfferRewards)
        if (skin && !HasEntry(*skin)) candidates.push_back(skin.Get());
    if (candidates.empty()) return nullptr;
    // One fresh key per candidate, in order; the smallest key wins (the first on a tie), which is
    // a uniform pick.
    Skin* best = nullptr;
    float bestKey = 0;
    for (Skin* candidate : candidates) {
        const float key = engine::Random::value();
        // The first candidate is taken whatever its key, so the initial bestKey is never compared.
        // Keys 0.7, 0.2, 0.5 select the second candidate.
        if (!best || key < bestKey) {
            best = candidate;
            bestKey = key;
        }
    }
    return best;
}
