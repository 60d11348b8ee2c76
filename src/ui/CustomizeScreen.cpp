/*
 * Builds the skin pages once, on the first Start or Open: one block per category, one cell per
 * listed skin, with the skins in use marked. A tap on a cell goes to the screen, which deselects
 * the former choice, stores the new name, re-skins the scene object and saves. Switching tabs
 * swaps the active page and replays the intro of its blocks. Opening and leaving go through
 * helpers that time the page change against the shutter, and these work on any MenuScreen.
 */
#include "ui/CustomizeScreen.h"

#include <algorithm>
#include <cctype>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/Blender.h"
#include "gameplay/PlayerHand.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "ui/GameUI.h"
#include "ui/MetaScreenParts.h"
#include "ui/ShutterUI.h"

const int CustomizeItem::SELECT = engine::Animator::StringToHash("Select");
const int CustomizeItem::DE_SELECT = engine::Animator::StringToHash("Deselect");

namespace {
const int IDLE_TRIGGER = engine::Animator::StringToHash("Idle");
constexpr int EMPTY_CUSTOMIZE_CELLS = 3;

const char* CategoryName(BlenderSkin::Category category) {
    return category == BlenderSkin::Category::Special ? "Special" : "Simple";
}

// A category without its own case is labelled "Normies".
const char* CategoryName(HandSkin::Category category) {
    switch (category) {
        case HandSkin::Category::Hipsters: return "Hipsters";
        case HandSkin::Category::Jacks: return "Jacks";
        case HandSkin::Category::Aces: return "Aces";
        default: return "Normies";
    }
}

// Unlocked skins of one category that the inventory lists, in catalogue order.
template <class View, class CategoryType>
std::vector<const IUnlockable*> OfCategory(const View& view, CategoryType category) {
    std::vector<const IUnlockable*> items;
    for (const auto& skin : view)
        if (skin && skin->ShowInInventory() && skin->category == category) items.push_back(skin.Get());
    return items;
}

// Marks the first cell, over the blocks and their cells in order, named `name`.
engine::Ref<CustomizeItem> MarkChosen(const std::vector<engine::Ref<CustomizeCategory>>& blocks,
                                      const std::string& name) {
    // Cells for no item have an empty skinName and are passed over, so an empty saved name cannot
    // mark one. With no match the returned reference is empty, which SetNewSelectSkin accepts as
    // "nothing to deselect".
    for (const auto& block : blocks) {
        if (!block) continue;
        for (const auto& cell : block->customizeItems) {
            if (cell && !cell->skinName.empty() && cell->skinName == name) {
                cell->SetState(CustomizeItem::States::Select);
                return cell;
            }
        }
    }
    return {};
}
}  // namespace

// ---- grid ----

ItemGrid ItemGrid::Lay(int itemCount, int emptyCount, int itemsPerRow, engine::Vector2 cellSize, float itemXOffset,
                       float itemYOffset, float labelHeight) {
    const int perRow = std::max(1, itemsPerRow);
    int count = itemCount > 0 ? itemCount : emptyCount;
    // Rounds a partly filled last row up to a whole one: 5 items at 4 per row give 8 cells, the
    // last 3 unfilled. With 0 items the remainder is 0, so emptyCount stands as it is and is not
    // rounded.
    if (itemCount % perRow != 0) count = (itemCount / perRow + 1) * perRow;
    ItemGrid grid;
    grid.height = labelHeight + cellSize.y;
    grid.rows = count > 0 ? 1 : 0;
    engine::Vector2 position{0, 0};
    for (int k = 0; k < count; ++k) {
        grid.cells.push_back({position, k < itemCount});
        // The last cell never starts a new row, so an exactly full grid gets no extra height. For
        // 5 items, 4 per row, 100 x 100 cells, gaps of 20 and a label of 50, the height starts at
        // 150; after the fourth cell the position becomes (0, -120), the height 270 and the rows
        // 2.
        const bool last = k == count - 1;
        const bool rowFull = (k + 1) % perRow == 0;
        if (last || !rowFull) {
            position.x += cellSize.x + itemXOffset;
        } else {
            position = {0, position.y - itemYOffset - cellSize.y};
            grid.height += cellSize.y + itemYOffset;
            ++grid.rows;
        }
    }
    return grid;
}

// ---- tab ----

void InventoryTab::SwitchState(bool active) {
    metascreen::Show(activeState, active);
    metascreen::Show(inactiveState, !active);
}

// ---- cell ----

void CustomizeItem::SetItem(const IUnlockable* item) {
    if (!item) {
        // The cleared name keeps MarkChosen away from this cell, and the cleared clickable flag
        // makes Select return at once.
        skinName.clear();
        SetState(States::Empty);
        clickable = false;
        return;
    }
    skinName = item->GetNameOfUnlockable();
    const bool hand = item->GetTypeOfUnlockable() == UnlockableType::Hand;
    // The three lists run in parallel by index; shadows and outlines may be shorter than icons.
    // The outline reuses the shadow sprite and is enabled for hand skins only.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i]) icons[i]->sprite = item->GetLuckyWheelPrizeSprite();
        if (i < shadows.size() && shadows[i]) shadows[i]->sprite = item->GetShadowIcon();
        if (i < outlines.size() && outlines[i]) {
            outlines[i]->sprite = item->GetShadowIcon();
            outlines[i]->SetEnabled(hand);
        }
    }
    SetState(States::Available);
}

// Shows the one object whose key matches and hides the others, so a state missing from the map
// shows nothing. The selected flag is derived here, which keeps it in step with the visible state.
void CustomizeItem::SetState(States state) {
    for (const auto& [key, object] : states) metascreen::Show(object, key == state);
    selected = state == States::Select;
}

void CustomizeItem::Select() {
    if (!clickable || selected) return;
    metascreen::Feedback();
    // The screen is told before this cell changes state, so the former choice is deselected first
    // and two cells are not left marked.
    if (CustomizeScreen* owner = screen.Get()) owner->SetNewSelectSkin(*this);
    SetState(States::Select);
    if (animator) animator->SetTrigger(SELECT);
}

void CustomizeItem::Deselect() {
    SetState(States::Available);
    if (animator) animator->SetTrigger(DE_SELECT);
}

void CustomizeItem::OnShow() {
    if (animator) animator->SetTrigger(IDLE_TRIGGER);
}

// ---- block ----

float CategoryBlock::Label(const std::string& name, int index) {
    if (categoryName) categoryName->text = metascreen::Upper(name);
    order = index;
    engine::RectTransform* label = categoryName ? categoryName->rectTransform() : nullptr;
    return label ? label->sizeDelta.y : 0;
}

void CategoryBlock::PlayIdle() {
    if (animator) animator->SetTrigger(IDLE_TRIGGER);
}

void CategoryBlock::ShowCategory() { StartCoroutine(Intro()); }

void CustomizeCategory::SetUp(const std::string& itemTemplate, const std::vector<const IUnlockable*>& items,
                              int index, const std::string& name, CustomizeScreen* owner) {
    // Cells are appended in grid order, which both the row-by-row intro and the search in
    // MarkChosen follow. The screen reference is set on empty cells too.
    LayCells<CustomizeItem>(itemTemplate, items, index, name, EMPTY_CUSTOMIZE_CELLS,
                            [&](CustomizeItem& cell, const IUnlockable* item) {
                                cell.screen = owner;
                                cell.SetItem(item);
                                customizeItems.emplace_back(&cell);
                            });
}

engine::Sequence CustomizeCategory::Intro() { return PlayIntro(customizeItems); }

// ---- screen ----

void CustomizeScreen::Start() {
    MenuScreen::Start();
    Build();
}

// Both Start and Open call this, and the flag lets whichever comes first do the work. All pages
// are switched off before tab 0 is chosen; that choice is not ignored as a repeat because
// currentCustomizeType starts at -1.
void CustomizeScreen::Build() {
    if (built_) return;
    built_ = true;
    SetUpCustomize();
    for (auto& [type, page] : customizeTypeData)
        if (page) page->gameObject().SetActive(false);
    ChangeCustomizeType(0);
}

void CustomizeScreen::SetUpCustomize() {
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    auto block = [this](CustomizeTabType tab, const std::vector<const IUnlockable*>& items, int index,
                        const std::string& name) -> CustomizeCategory* {
        engine::SceneObject* copy = engine::Templates::Instantiate(categoryTemplate, customizeTypeData[tab]);
        auto* category = copy ? copy->GetComponent<CustomizeCategory>() : nullptr;
        if (category) category->SetUp(customizeItemTemplate, items, index, name, this);
        return category;
    };
    for (std::size_t i = 0; i < blenderCategoryList.size(); ++i) {
        const auto category = blenderCategoryList[i];
        if (auto* built = block(CustomizeTabType::Blenders, OfCategory(resources->GetFilteredBlenderSkins(true), category),
                                static_cast<int>(i), CategoryName(category)))
            blenderCategories.emplace_back(built);
    }
    for (std::size_t i = 0; i < handCategoryList.size(); ++i) {
        const auto category = handCategoryList[i];
        if (auto* built = block(CustomizeTabType::Hands, OfCategory(resources->GetFilteredHandSkins(true), category),
                                static_cast<int>(i), CategoryName(category)))
            handCategories.emplace_back(built);
    }
    // Stacking needs the final block heights, so it waits until SetUp has fitted them all. Blocks
    // 270 and 150 high land at y = 0 and y = -310, the gap being 40.
    metascreen::StackBlocks(blenderCategories);
    metascreen::StackBlocks(handCategories);
    // Marks the cells directly instead of through Select, so building the screen neither saves nor
    // re-skins anything.
    if (BlenderSkin* blender = resources->GetLastUnlockedBlenderSkin())
        selectedBlender = MarkChosen(blenderCategories, blender->GetNameOfUnlockable());
    if (HandSkin* hand = resources->GetCurentHandSkin()) selectedHand = MarkChosen(handCategories, hand->GetNameOfUnlockable());
}

void CustomizeScreen::ChangeCustomizeType(int type) {
    if (type == currentCustomizeType) return;
    // Looks the page up with find, so an index without a page, such as the initial -1, gives null
    // and adds no entry to the map.
    auto page = [this](int tab) -> engine::Transform* {
        auto found = customizeTypeData.find(static_cast<CustomizeTabType>(tab));
        return found == customizeTypeData.end() ? nullptr : found->second;
    };
    if (engine::Transform* current = page(currentCustomizeType)) current->gameObject().SetActive(false);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SwitchState(static_cast<int>(i) == type);
    currentCustomizeType = type;
    metascreen::Feedback();
    if (engine::Transform* next = page(type)) {
        // The page must be active before AnimateItems runs, since that skips blocks that are not
        // active in the hierarchy.
        next->gameObject().SetActive(true);
        if (scrollRect) scrollRect->content = next->gameObject().GetComponent<engine::RectTransform>();
    }
    AnimateItems();
}

void CustomizeScreen::AnimateItems() {
    const auto& blocks = currentCustomizeType == static_cast<int>(CustomizeTabType::Hands) ? handCategories : blenderCategories;
    for (const auto& category : blocks)
        if (category && category->gameObject().activeInHierarchy()) category->ShowCategory();
}

// The open tab, not the cell, decides whether the name is stored as a hand or a blender skin. The
// name is stored and saved even when the scene object or the skin is not found; only the immediate
// re-skin is then replaced by a warning.
void CustomizeScreen::SetNewSelectSkin(CustomizeItem& cell) {
    ResourceManager* resources = The::resources.Get();
    if (currentCustomizeType == static_cast<int>(CustomizeTabType::Hands)) {
        if (CustomizeItem* old = selectedHand.Get(); old && old != &cell) old->Deselect();
        selectedHand = &cell;
        Var::gameSaveData.handSkinName = cell.skinName;
        PlayerHand* hand = The::hand.Get();
        HandSkin* skin = resources ? resources->GetHandByName(cell.skinName) : nullptr;
        if (hand && skin) hand->SetSkin(skin);
        else engine::Debug::LogWarning("No hand in the scene to put the chosen skin on");
    } else {
        if (CustomizeItem* old = selectedBlender.Get(); old && old != &cell) old->Deselect();
        selectedBlender = &cell;
        Var::gameSaveData.blenderSkinName = cell.skinName;
        Blender* blender = The::blender.Get();
        BlenderSkin* skin = resources ? resources->GetBlenderByName(cell.skinName) : nullptr;
        if (blender && skin) blender->SetSkin(skin);
        else engine::Debug::LogWarning("No blender in the scene to put the chosen skin on");
    }
    Var::gameSaveData.Save();
}

void CustomizeScreen::Open(bool /*useAnimation*/, bool setPreviousMenu) {
    // Ensures the cells exist before the page is shown, even if Start has not run yet.
    Build();
    metascreen::OpenBehindCurtain(*this, setPreviousMenu);
}

void CustomizeScreen::Back() { metascreen::BackThroughCurtain(*this); }

void CustomizeScreen::UnHide() { metascreen::OpenCurtain(); }

// ---- opening and leaving, shared with the inventory ----

namespace metascreen {
namespace {
// The intro starts after 0.5 seconds and the curtain opens 0.05 later. The page is looked up again
// after the wait, and the curtain opens even if it is gone by then.
engine::Sequence OpenIntro(engine::Ref<MenuScreen> screen) {
    co_yield engine::WaitForSeconds{0.5f};
    if (MenuScreen* page = screen.Get()) page->openSequenceCoroutine.Run(page->openSequence.StartAnimation());
    co_yield engine::WaitForSeconds{0.05f};
    OpenCurtain();
}
}  // namespace

void OpenCurtain() {
    if (GameUI* ui = The::gameUI.Get(); ui && ui->shutterUI) ui->shutterUI->OpenHorizontal();
}

void OpenBehindCurtain(MenuScreen& screen, bool setPreviousMenu) {
    // The qualified name calls the base version directly. A virtual call would land in
    // CustomizeScreen::Open, which calls this function again without end.
    screen.MenuScreen::Open(false, setPreviousMenu);
    if (GameUI* ui = The::gameUI.Get()) {
        ui->HideCurrency();
        ui->HideInGameTutorial(false);
    }
    screen.StartCoroutine(OpenIntro(&screen));
}

void BackThroughCurtain(MenuScreen& screen) {
    GameUI* ui = The::gameUI.Get();
    // Runs on the game UI rather than on the page being left, so the sequence is not tied to that
    // page. Without a previous menu, only the shutter closes and the feedback plays.
    if (ui && screen.previousMenu) ui->StartCoroutine(screen.previousMenu->OpenAfterClosedPrevious(true, true));
    if (ui && ui->shutterUI) ui->shutterUI->CloseHorizontal(true);
    Feedback();
}
}  // namespace metascreen
