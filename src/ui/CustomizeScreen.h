#pragma once
// The customize screen: the unlocked blender and hand skins in two tabs, grouped by category in
// blocks of item cells; choosing a cell saves the skin and puts it on the scene's blender or
// hand at once. Also the grid arithmetic, the tab button and the category block the inventory
// screen shares.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/HandSkin.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class CustomizeScreen;

/// Where the cells of a category block go and how high the block is.
struct ItemGrid {
    struct Cell {
        engine::Vector2 position;
        bool filled = false;  ///< Holds an item (the rest fill the last row empty).
    };
    std::vector<Cell> cells;
    int rows = 0;
    float height = 0;  ///< Label height, one cell, then a cell and a gap for every further row.

    /// The grid of `itemCount` items, `emptyCount` empty cells when there are none; a row width
    /// below 1 counts as 1.
    static ItemGrid Lay(int itemCount, int emptyCount, int itemsPerRow, engine::Vector2 cellSize, float itemXOffset,
                        float itemYOffset, float labelHeight);
};

/// A tab button's two looks.
class InventoryTab : public engine::Component {
public:
    engine::Ref<engine::SceneObject> activeState;
    engine::Ref<engine::SceneObject> inactiveState;
    /// Shows the active look exactly when `active`, the inactive look otherwise.
    void SwitchState(bool active);
};

/// A category block of the customize or inventory grid: a label over a grid of item cells that
/// appear row by row.
class CategoryBlock : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> categoryName;
    engine::Transform* itemGroup = nullptr;
    engine::Ref<engine::Animator> animator;
    float itemXOffset = 20;
    float itemYOffset = 20;
    float itemAppearDelay = 0.05f;
    float categoryAppearDelay = 0;  // authored, not used
    int itemsPerRow = 4;
    int order = 0;

    /// Starts the intro.
    void ShowCategory();
    virtual engine::Sequence Intro() = 0;

protected:
    /// Names the block, builds its cells from the cell template under `itemGroup` (`emptyCells`
    /// empty ones for no items), places each and hands it with its item (null for an empty cell)
    /// to `fill`, then fits the block's height to the grid.
    template <class Cell, class Fill>
    void LayCells(const std::string& itemTemplate, const std::vector<const IUnlockable*>& items, int index,
                  const std::string& name, int emptyCells, Fill fill);
    /// "Idle" on the block, then the cells' appearance, a row every `itemAppearDelay`.
    template <class Cell>
    engine::Sequence PlayIntro(const std::vector<engine::Ref<Cell>>& cells);

private:
    /// Writes the label and keeps the order; the label's height.
    float Label(const std::string& name, int index);
    void PlayIdle();
};

template <class Cell, class Fill>
void CategoryBlock::LayCells(const std::string& itemTemplate, const std::vector<const IUnlockable*>& items, int index,
                             const std::string& name, int emptyCells, Fill fill) {
    const float labelHeight = Label(name, index);
    const int itemCount = static_cast<int>(items.size());
    const std::size_t cellCount = ItemGrid::Lay(itemCount, emptyCells, itemsPerRow, {}, 0, 0, 0).cells.size();
    std::vector<Cell*> cells;
    for (std::size_t k = 0; k < cellCount; ++k) {
        engine::SceneObject* copy = engine::Templates::Instantiate(itemTemplate, itemGroup);
        if (auto* cell = copy ? copy->GetComponent<Cell>() : nullptr) cells.push_back(cell);
    }
    const engine::Vector2 cellSize =
        !cells.empty() && cells[0]->rectTransform ? cells[0]->rectTransform->sizeDelta : engine::Vector2{0, 0};
    const ItemGrid grid =
        ItemGrid::Lay(itemCount, emptyCells, itemsPerRow, cellSize, itemXOffset, itemYOffset, labelHeight);
    for (std::size_t k = 0; k < cells.size() && k < grid.cells.size(); ++k) {
        if (cells[k]->rectTransform) cells[k]->rectTransform->SetAnchoredPosition(grid.cells[k].position);
        fill(*cells[k], grid.cells[k].filled ? items[k] : nullptr);
    }
    if (rectTransform) rectTransform->sizeDelta = {rectTransform->sizeDelta.x, grid.height};
}

template <class Cell>
engine::Sequence CategoryBlock::PlayIntro(const std::vector<engine::Ref<Cell>>& cells) {
    PlayIdle();
    const std::size_t perRow = static_cast<std::size_t>(std::max(1, itemsPerRow));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (Cell* cell = cells[k].Get()) cell->OnShow();
        if ((k + 1) % perRow == 0 && k + 1 < cells.size()) co_yield engine::WaitForSeconds{itemAppearDelay};
    }
}

/// A cell of the customize grid.
class CustomizeItem : public engine::Component {
public:
    enum class States { Select = 0, Available = 1, Empty = 2 };

    std::vector<engine::Ref<engine::Image>> icons, shadows, outlines;
    engine::Ref<engine::Animator> animator;
    std::map<States, engine::Ref<engine::SceneObject>> states;  // the object shown in each state
    bool clickable = true;
    engine::Ref<engine::RectTransform> rectTransform;
    static const int SELECT;
    static const int DE_SELECT;
    std::string skinName;
    bool selected = false;
    /// The screen a choice goes to; set when the block is built.
    engine::Ref<CustomizeScreen> screen;

    /// Shows an unlocked skin (state Available) or, for null, an empty unclickable cell.
    void SetItem(const IUnlockable* item);
    void SetState(States state);
    /// Bound to the cell's button: chooses this skin unless it is chosen already or empty.
    void Select();
    void Deselect();
    /// "Idle" on the cell's animator (the block's intro).
    void OnShow();
};

/// A category block of the customize grid.
class CustomizeCategory : public CategoryBlock {
public:
    std::vector<engine::Ref<CustomizeItem>> customizeItems;

    /// Builds the label and one cell per item from the cell template; 3 empty cells for none.
    void SetUp(const std::string& itemTemplate, const std::vector<const IUnlockable*>& items, int index,
               const std::string& name, CustomizeScreen* owner);
    engine::Sequence Intro() override;
};

class CustomizeScreen : public MenuScreen {
public:
    enum class CustomizeTabType { None = -1, Blenders = 0, Hands = 1 };

    engine::Ref<engine::ScrollRect> scrollRect;
    std::string customizeItemTemplate;  // template name of a cell
    std::string categoryTemplate;       // template name of a block
    std::map<CustomizeTabType, engine::Transform*> customizeTypeData;  // the page of each tab
    std::vector<BlenderSkin::Category> blenderCategoryList;
    std::vector<HandSkin::Category> handCategoryList;
    std::vector<engine::Ref<InventoryTab>> tabs;
    engine::Ref<CustomizeItem> selectedBlender, selectedHand;
    int currentCustomizeType = -1;
    std::vector<engine::Ref<CustomizeCategory>> blenderCategories, handCategories;

    void Start() override;
    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Bound to the tab buttons with the tab index.
    void ChangeCustomizeType(int type);
    /// A cell was chosen: unmark the old one, save the name and re-skin the scene.
    void SetNewSelectSkin(CustomizeItem& cell);
    using MenuScreen::Back;  // the base form with the animation flag stays callable
    void Back();
    void UnHide();
    void SetUpCustomize();
    void AnimateItems();

private:
    void Build();
    bool built_ = false;
};

/// Shared by the customize and inventory screens' opening and leaving.
namespace metascreen {
/// Hides the money counter and the hint, opens the page and runs its authored intro.
void OpenBehindCurtain(MenuScreen& screen, bool setPreviousMenu);
/// Back to the previous page through the curtain.
void BackThroughCurtain(MenuScreen& screen);
/// Opens the curtain.
void OpenCurtain();
/// Places a page's blocks one under the other, in order, with a gap.
template <class Block>
void StackBlocks(const std::vector<engine::Ref<Block>>& blocks) {
    float y = 0;
    for (const auto& block : blocks) {
        if (!block || !block->rectTransform) continue;
        block->rectTransform->SetAnchoredPosition({0, -y});
        y += block->rectTransform->sizeDelta.y + 40;
    }
}
}  // namespace metascreen
