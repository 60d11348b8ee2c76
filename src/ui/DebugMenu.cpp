/*
 * Carries out the testing commands of a menu page. Commands that work through The's references do
 * nothing when one of them is missing, and save changes go to the shared Var::gameSaveData.
 * Resetting the save and skipping a level both finish with Restart, which reloads the active
 * scene. Unlocking takes two routes: vegetables and decorations are appended to the inventory
 * list, while glasses, blenders and hands are claimed.
 */
#include "ui/DebugMenu.h"

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Unlockables.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "foundation/ObjectRandomizer.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLogic.h"
#include "gameplay/TableSkin.h"
#include "gameplay/World.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "ui/Console.h"

namespace {
// Adds a saved unlock for the item unless one of the same name and type is already listed.
void AddInventoryUnlock(const IUnlockable& item) {
    // Nothing is saved here; the callers save once after their loops. Because of the scan, running
    // a command twice adds no second entry.
    const Var::GameSaveData::SavedUnlockable unlock(item, false, false);
    auto& list = Var::gameSaveData.unlockedSkinsForInventory;
    for (const auto& saved : list)
        if (saved.Equals(unlock)) return;
    list.push_back(unlock);
}

template <class List>
void ClaimAll(const List& items) {
    // Empty references are skipped, and one save after the loop covers the whole list.
    for (const auto& item : items)
        if (auto* unlockable = item.Get()) Var::gameSaveData.ClaimUnlockable(*unlockable);
    Var::gameSaveData.Save();
}
}  // namespace

void DebugMenu::Enable() {
    // The tuning value must be exactly 1; a 2 would not show the page. This call never hides it.
    if (engine::Debug::isDebugBuild() || PelmoraGameConfig::Current().enableDebugMenu == 1) gameObject().SetActive(true);
}

void DebugMenu::Toggle() {
    if (gameObject().activeSelf())
        gameObject().SetActive(false);
    else
        Enable();
}

void DebugMenu::Restart() {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) engine::SceneManager::LoadScene(scene->name);
}

void DebugMenu::ResetSaveData() {
    // The reset comes before the reload so that the new scene starts from the cleared data.
    Var::gameSaveData.Reset();
    Restart();
}

void DebugMenu::SkipLevel() {
    Var::AdvanceLevel();
    Restart();
}

void DebugMenu::AddCoins() {
    if (GameLogic* logic = The::gameLogic.Get()) logic->ModifyCurrency(Var::CurrencyType::Dollars, COINS_ADDED);
}

void DebugMenu::ToggleFPS() {
    if (Quorvel::Console* console = Quorvel::Console::instance.Get()) console->ToggleFps();
}

void DebugMenu::SwitchMenuBackground() {
    World* world = The::world.Get();
    TableSkin* table = world ? world->table.Get() : nullptr;
    if (!table) return;
    if (ObjectRandomizer* variations = table->backgroundVariations.Get()) variations->Randomize(true, true);
}

void DebugMenu::UnlockAllBlendables() {
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    for (const auto& vegetable : resources->vegetables)
        if (vegetable) AddInventoryUnlock(*vegetable);
    Var::gameSaveData.Save();
}

void DebugMenu::UnlockAllDecorations() {
    ResourceManager* resources = The::resources.Get();
    Decorations3D* decorations = resources ? resources->templates.decorations3D.Get() : nullptr;
    if (!decorations) return;
    // The braces hold pointers, so neither list is copied; both lists must have the same type for
    // this to compile.
    for (const auto* list : {&decorations->sliceUnlockables, &decorations->umbrellaUnlockables})
        for (const auto& tag : *list)
            if (UnlockableTag* item = tag.Get()) AddInventoryUnlock(*item);
    Var::gameSaveData.Save();
}

void DebugMenu::UnlockAllGlasses() {
    if (ResourceManager* resources = The::resources.Get()) ClaimAll(resources->juiceGlasses);
}

void DebugMenu::UnlockAllBlenders() {
    if (ResourceManager* resources = The::resources.Get()) ClaimAll(resources->blenderSkins);
}

void DebugMenu::UnlockAllHands() {
    if (ResourceManager* resources = The::resources.Get()) ClaimAll(resources->handSkins);
}
