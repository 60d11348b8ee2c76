// The inventory screen in the real game scene: which collected items are listed, empty blocks,
// the tab that replays its cells, and that browsing writes nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/GameUiLayout.h"
#include "gameplay/GameSceneFixture.h"
#include "ui/CustomizeScreen.h"
#include "ui/InventoryScreen.h"
#include "ui/StageProgressionUI.h"

namespace {

class InventoryScreenTest : public gameplaytest::GameSceneTest {
protected:
    std::vector<std::string> Icons(const InventoryCategory& block) {
        std::vector<std::string> icons;
        for (const auto& cell : block.inventoryItems) icons.push_back(cell->icon->sprite);
        return icons;
    }
};

TEST_F(InventoryScreenTest, ListsCollectedItemsBySpecialRuleAndWritesNothing) {
    auto taco = MakeVegetable("Taco", {1, 1, 0, 1});
    taco->skin = rottenSkin;  // a blendable is named by its skin, so Taco needs its own
    resources->vegetables.push_back(taco);
    for (const auto& [v, icon, special] : {std::tuple{apple, "icon_Apple", false}, std::tuple{kiwi, "icon_Kiwi", true},
                                           std::tuple{taco, "icon_Taco", true}}) {
        v->alwaysUnlocked = !special;
        v->isSpecial = special;
        v->category = Vegetable::Category::Fruit;
        v->uiIcon = icon;
    }
    resources->sprites.emptyItem = "empty_item";
    content::RegisterGameUiTemplates();
    StartUp(3);
    // Both specials are won; Kiwi was recorded for the inventory, Taco never was.
    Var::gameSaveData.unlockedSkinsAll.emplace_back(*kiwi, false, false);
    Var::gameSaveData.unlockedSkinsAll.emplace_back(*taco, false, false);
    Var::gameSaveData.unlockedSkinsForInventory.emplace_back(*kiwi, false, false);
    LoadGame();
    const auto savedBefore = engine::File::ReadAllText((dataDir / "SaveData.json").string());

    auto* screen = MenuScreen::GetMenuScreen<InventoryScreen>();
    screen->Open(true, true);
    Tick(2);
    ASSERT_EQ(screen->blendableInventotyCategory.size(), 8u);
    const InventoryCategory& fruit = *screen->blendableInventotyCategory[0];
    EXPECT_EQ(fruit.categoryName->text, "FRUIT");
    EXPECT_EQ(Icons(fruit), (std::vector<std::string>{"icon_Apple", "icon_Kiwi", "empty_item", "empty_item"}));
    EXPECT_FALSE(fruit.inventoryItems[2]->clickable);
    EXPECT_EQ(screen->blendableInventotyCategory[1]->inventoryItems.size(), 4u);  // no vegetables: 4 empty cells
    ASSERT_EQ(screen->glassInventotyCategory.size(), 2u);
    EXPECT_EQ(screen->glassInventotyCategory[0]->inventoryItems.size(), 4u);

    // The current tab replays its cells' appearance.
    engine::Animator& first = *fruit.inventoryItems[0]->animator;
    first.ClearRecord();
    screen->ChangeInventoryType(0);
    ASSERT_FALSE(first.record().empty());
    EXPECT_EQ(first.record().back().name, "Idle");
    fruit.inventoryItems[0]->OnSelect();
    Tick(2);
    EXPECT_EQ(engine::File::ReadAllText((dataDir / "SaveData.json").string()), savedBefore);
}

TEST_F(InventoryScreenTest, AGlassIsShownByItsEmptyOrderCardPicture) {
    ASSERT_FALSE(resources->juiceGlasses.empty());
    JuiceGlass& owned = *resources->juiceGlasses[0];
    owned.UIElement = "UIGlassOwned";
    content::RegisterGameUiTemplates();
    StartUp(3);
    LoadGame();
    auto* screen = MenuScreen::GetMenuScreen<InventoryScreen>();
    screen->Open(true, true);
    Tick(2);
    const InventoryItem* cell = nullptr;
    for (const auto& block : screen->glassInventotyCategory)
        for (const auto& item : block->inventoryItems)
            if (!cell && item->clickable) cell = item.Get();
    ASSERT_NE(cell, nullptr);  // the owned glass's cell
    EXPECT_FALSE(cell->icon->enabled());
    ASSERT_NE(cell->glassParent, nullptr);
    UIGlass* picture = cell->glassParent->gameObject().GetComponentInChildren<UIGlass>(true);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<engine::RectTransform>()->pivot, (engine::Vector2{0.5f, 0.0f}));
    ASSERT_TRUE(picture->liquidImageTemplate);
    EXPECT_FALSE(picture->liquidImageTemplate->enabled());
}

// Both meta pages open without their animator and so at alpha 0, behind the closed curtain; they
// must fade in before the curtain opens, or the player faces a page that cannot be seen.
TEST_F(InventoryScreenTest, TheInventoryAndCustomizePagesAreVisibleOnceTheyHaveOpened) {
    content::RegisterGameUiTemplates();
    StartUp(3);
    LoadGame();
    for (MenuScreen* page : std::initializer_list<MenuScreen*>{MenuScreen::GetMenuScreen<InventoryScreen>(),
                                                              MenuScreen::GetMenuScreen<CustomizeScreen>()}) {
        SCOPED_TRACE(page->gameObject().name);
        MenuScreen::Open(page, true);
        Tick(1);
        ASSERT_TRUE(page->canvasGroup);
        EXPECT_LT(page->canvasGroup->alpha(), 0.01f);
        Tick(120);  // one second: the open sequence starts after half of it
        EXPECT_TRUE(page->open);
        EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(page->gameObject()), 1.0f);
    }
}

}  // namespace
