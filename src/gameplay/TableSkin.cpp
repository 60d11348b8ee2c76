/*
 * Dresses the bar table for a visit: the level sign, the visible palettes and the environment's
 * table material. The first customer of the day gets palette 0 and the last gets palette 1, while
 * the others get a random draw. Setup asks for an unforced choice, so a palette already chosen
 * stays until a forced call.
 */
#include "gameplay/TableSkin.h"

#include <cstdint>
#include <string>

#include "data/Environment.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/RandomExt.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/UI.h"

void TableSkin::Setup(const Environment* /*environment*/) {
    // Counted from 1; summed wide so the last level number of the range still shows.
    if (levelText)
        levelText->text = "LEVEL " + std::to_string(static_cast<std::int64_t>(Var::gameSaveData.levelPack.overallLevel) + 1);
    Randomize(false, false);
    SetupRenderers();
}

void TableSkin::SetupRenderers() {
    Skin::SetupRenderers();
    ApplyEnvironmentMaterial(*this, &Environment::OverrideMaterialSettings::tableOverrideMaterial);
}

std::vector<int> TableSkin::RandomIndexes(bool dontRepeat) const {
    std::vector<int> indexes;
    if (palettes.empty() || activeObjectCount == 0) return indexes;
    for (int i = 0; i < static_cast<int>(palettes.size()); ++i) indexes.push_back(i);
    // Earlier picks are excluded only when they are fewer than the palettes, so something is left
    // to draw: with three palettes and a last pick of 1, palettes 0 and 2 remain.
    if (dontRepeat && !lastRandIndexes.empty() && lastRandIndexes.size() < indexes.size()) {
        for (int previous : lastRandIndexes) std::erase(indexes, previous);
    }
    const int keep = std::max(activeObjectCount, 0);
    // Drops random entries until the wanted number is left, so no palette is picked twice.
    while (static_cast<int>(indexes.size()) > keep) {
        indexes.erase(indexes.begin() + engine::Random::Range(0, static_cast<int>(indexes.size())));
    }
    return indexes;
}

void TableSkin::ActivatePalette(int index) {
    if (index < 0 || index >= static_cast<int>(palettes.size())) return;
    if (palettes[index].paletteObject) palettes[index].paletteObject->SetActive(true);
    currentPaletteType = palettes[index].type;
}

void TableSkin::Randomize(bool forced, bool dontRepeat) {
    if (randomized && !forced) return;
    randomized = true;
    for (auto& palette : palettes)
        if (palette.paletteObject) palette.paletteObject->SetActive(false);

    engine::Random::State saved{};
    // The time seed is in tenths of a second. The state saved here is put back at the end, so
    // later draws continue as if this one had not happened.
    if (useSystemRandom) saved = RandomExt::InitState(engine::Mathf::RoundToInt(engine::Time::time() * 10));
    // Drawn even when the first or last customer overrides it, so the record can name palettes
    // that were not shown.
    lastRandIndexes = RandomIndexes(dontRepeat);

    GameLogic* logic = The::gameLogic.Get();
    if (logic && logic->firstCustomer) {
        ActivatePalette(0);
    } else if (logic && logic->lastCustomer) {
        ActivatePalette(1);
    } else {
        for (int index : lastRandIndexes) ActivatePalette(index);
    }
    if (useSystemRandom) RandomExt::RestoreState(saved);
}
