/*
 * Builds the three inventory pages once from the resource catalogue and then only switches between
 * them. Build turns each configured category into a block: the item filter picks what the player
 * may see, the block lays one cell per item, and each cell takes its picture and its category's
 * rotation. Either Start or Open can trigger the build, and a flag keeps the second from repeating
 * it. ChangeInventoryType then hides the old page, shows the new one, points the scroll area at it
 * and replays the blocks' appearance, so the pages must be filled before a tab is chosen.
 */
#include "ui/InventoryScreen.h"

#include <algorithm>
#include <cctype>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/JuiceGlass.h"
#include "platform/Scene.h"
#include "ui/MetaScreenParts.h"
#include "ui/StageProgressionUI.h"

const int InventoryItem::SELECT = engine::Animator::StringToHash("Select");

namespace {
const int IDLE_TRIGGER = engine::Animator::StringToHash("Idle");
constexpr int EMPTY_INVENTORY_CELLS = 4;

// A special item is listed only once it was recorded for the inventory.
bool Listed(const IUnlockable& item, bool specialNeedsEntry) {
    if (!item.ShowInInventory()) return false;
    // Ordinary items pass here, and special ones too when the caller asks for no entry, as the
    // glass tab does.
    if (!specialNeedsEntry || !item.IsSpecial()) return true;
    const auto& entries = Var::gameSaveData.unlockedSkinsForInventory;
    // Type and name must both match, so an entry of another type with the same name does not list
    // the item.
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.skinType == item.GetTypeOfUnlockable() && entry.name == item.GetNameOfUnlockable();
    });
}

// Keeps the view's order and skips null entries. The result holds plain pointers and owns nothing,
// so the items must outlive its use.
template <class View, class CategoryType>
std::vector<const IUnlockable*> OfCategory(const View& view, CategoryType category, bool specialNeedsEntry) {
    std::vector<const IUnlockable*> items;
    for (const auto& item : view)
        if (item && item->category == category && Listed(*item, specialNeedsEntry)) items.push_back(&*item);
    return items;
}

// Looks up with find, so a category without data adds nothing to the table. The empty result makes
// SetItem leave the picture's rotation alone.
template <class Key>
std::optional<ItemCategoryData> DataOf(const std::map<Key, ItemCategoryData>& table, Key key) {
    auto found = table.find(key);
    if (found == table.end()) return std::nullopt;
    return found->second;
}
}  // namespace

// ---- cell ----

void InventoryItem::SetItem(const IUnlockable* unlockable, const std::optional<ItemCategoryData>& data) {
    if (!unlockable) {
        if (ResourceManager* resources = The::resources.Get(); resources && icon) icon->sprite = resources->sprites.emptyItem;
        if (icon) icon->color = inActiveColor;
        if (shadow) shadow->SetEnabled(false);
        if (outline) outline->SetEnabled(false);
        // OnSelect tests this flag, so an empty cell never plays the select animation.
        clickable = false;
    } else if (const auto* glass = dynamic_cast<const JuiceGlass*>(unlockable); glass && glassParent) {
        // A glass is shown by its order-card picture, empty, instead of an icon.
        if (icon) icon->SetEnabled(false);
        if (shadow) shadow->SetEnabled(false);
        if (outline) outline->SetEnabled(false);
        if (engine::SceneObject* picture = glass->UIElement.empty() ? nullptr
                                           : engine::Templates::Instantiate(glass->UIElement, glassParent)) {
            // The pivot at bottom centre makes the glass stand on its base at the parent's
            // position, whatever its height.
            if (auto* rect = picture->GetComponent<engine::RectTransform>()) rect->pivot = engine::Vector2{0.5f, 0.0f};
            if (auto* uiGlass = picture->GetComponentInChildren<UIGlass>(true)) uiGlass->DisableFill();
            picture->SetActive(true);
        }
    } else {
        // The decoration's outline stays off.
        if (icon) icon->sprite = unlockable->GetLuckyWheelPrizeSprite();
        if (shadow) shadow->sprite = unlockable->GetShadowIcon();
        // The outline reuses the shadow sprite, so no separate outline picture is needed.
        if (outline) {
            const bool decoration = UnlockableTypeExt::IsDecoration(unlockable->GetTypeOfUnlockable());
            outline->SetEnabled(!decoration);
            if (!decoration) outline->sprite = unlockable->GetShadowIcon();
        }
    }
    // Runs after all three branches, so empty and glass cells turn their picture transform as
    // well.
    if (data && item) item->SetRotation(engine::Quaternion::Euler(data->rotation));
}

void InventoryItem::OnSelect() {
    // An empty cell skips the trigger but still gives the press feedback below.
    if (clickable && animator) animator->SetTrigger(SELECT);
    metascreen::Feedback();
}

void InventoryItem::OnShow() {
    if (animator) animator->SetTrigger(IDLE_TRIGGER);
}

// ---- block ----

void InventoryCategory::SetUp(const std::string& itemTemplate, const std::vector<const IUnlockable*>& items, int index,
                              const std::string& name, const std::optional<ItemCategoryData>& data) {
    // The callback runs for each cell laid: it fills the cell, then records it so that Intro can
    // animate the same cells later. Placeholder cells arrive with a null item.
    LayCells<InventoryItem>(itemTemplate, items, index, name, EMPTY_INVENTORY_CELLS,
                            [&](InventoryItem& cell, const IUnlockable* item) {
                                cell.SetItem(item, data);
                                inventoryItems.emplace_back(&cell);
                            });
}

engine::Sequence InventoryCategory::Intro() { return PlayIntro(inventoryItems); }

// ---- screen ----

void InventoryScreen::Start() {
    MenuScreen::Start();
    Build();
}

void InventoryScreen::Build() {
    if (built_) return;
    // Set before the work starts, so a later Start or Open returns at once and no block is created
    // twice.
    built_ = true;
    ResourceManager* resources = The::resources.Get();
    auto block = [this](InventoryTabType tab, const std::vector<const IUnlockable*>& items, int index,
                        const std::string& name, const std::optional<ItemCategoryData>& data) -> InventoryCategory* {
        // Indexing the map adds a null page for a tab that was not configured, which is why the
        // page loop below tests for null.
        engine::SceneObject* copy = engine::Templates::Instantiate(categoryTemplate, inventoryTypeData[tab]);
        auto* category = copy ? copy->GetComponent<InventoryCategory>() : nullptr;
        if (category) category->SetUp(inventoryItemTemplate, items, index, name, data);
        return category;
    };
    if (resources) {
        for (std::size_t i = 0; i < blendableCategoryList.size(); ++i) {
            const auto c = blendableCategoryList[i];
            // The index is the category's place in the configured list, not the number of blocks
            // made: if the second block cannot be created, the third still gets index 2.
            if (auto* b = block(InventoryTabType::Blendables, OfCategory(resources->GetFilteredBlendableSkins(true), c, true),
                                static_cast<int>(i), VegetableCategoryExt::ToLocalizedString(c), DataOf(blendableCategoryData, c)))
                blendableInventotyCategory.emplace_back(b);
        }
        for (std::size_t i = 0; i < glassCategoryList.size(); ++i) {
            const auto c = glassCategoryList[i];
            // Passes false for the entry check, so a special glass needs no inventory record,
            // unlike blendables and decorations.
            if (auto* b = block(InventoryTabType::Glass, OfCategory(resources->GetFilteredJuiceGlasses(true), c, false),
                                static_cast<int>(i), JuiceGlassCategoryExt::ToLocalizedString(c), DataOf(glassCategoryData, c)))
                glassInventotyCategory.emplace_back(b);
        }
        for (std::size_t i = 0; i < decorationCategoryList.size(); ++i) {
            const auto c = decorationCategoryList[i];
            if (auto* b = block(InventoryTabType::Decoration, OfCategory(resources->GetFilteredDecorationSkins(true), c, true),
                                static_cast<int>(i), UnlockableTagCategoryExt::ToLocalizedString(c),
                                DataOf(decorationCategoryData, c)))
                decorationInventotyCategory.emplace_back(b);
        }
    }
    metascreen::StackBlocks(blendableInventotyCategory);
    metascreen::StackBlocks(glassInventotyCategory);
    metascreen::StackBlocks(decorationInventotyCategory);
    // Hides the pages first, so that the call below leaves just the first tab's page showing.
    for (auto& [type, page] : inventoryTypeData)
        if (page) page->gameObject().SetActive(false);
    ChangeInventoryType(0);
}

// Any value other than glass or decoration falls back to the blendable blocks.
const std::vector<engine::Ref<InventoryCategory>>& InventoryScreen::Blocks(int type) const {
    if (type == static_cast<int>(InventoryTabType::Glass)) return glassInventotyCategory;
    if (type == static_cast<int>(InventoryTabType::Decoration)) return decorationInventotyCategory;
    return blendableInventotyCategory;
}

void InventoryScreen::ChangeInventoryType(int type) {
    auto page = [this](int tab) -> engine::Transform* {
        auto found = inventoryTypeData.find(static_cast<InventoryTabType>(tab));
        return found == inventoryTypeData.end() ? nullptr : found->second;
    };
    // Hiding must come before showing. When the current tab is chosen again, for example 0 while 0
    // is open, its page goes off and then on; in the reverse order it would end up hidden.
    if (engine::Transform* current = page(currentCategory)) current->gameObject().SetActive(false);
    // A tab's position is compared with the type value, so the tabs must be listed as blendables
    // 0, glasses 1, decorations 2.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SwitchState(static_cast<int>(i) == type);
    currentCategory = type;
    if (engine::Transform* next = page(type)) {
        next->gameObject().SetActive(true);
        if (scrollRect) scrollRect->content = next->gameObject().GetComponent<engine::RectTransform>();
    }
    // Comes after the page is activated, since blocks that are inactive in the hierarchy are
    // passed over.
    for (const auto& category : Blocks(type))
        if (category && category->gameObject().activeInHierarchy()) category->ShowCategory();
    metascreen::Feedback();
}

void InventoryScreen::Open(bool /*useAnimation*/, bool setPreviousMenu) {
    // Open may come before Start, so the pages are built here if they do not exist yet.
    Build();
    metascreen::OpenBehindCurtain(*this, setPreviousMenu);
}

void InventoryScreen::Back() { metascreen::BackThroughCurtain(*this); }

void InventoryScreen::UnHide() { metascreen::OpenCurtain(); }
