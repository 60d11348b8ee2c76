#pragma once
// The inventory screen: the collected blendables, glasses and decorations in three tabs, grouped
// by category, for display only. It is built like the customize screen.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "data/Unlockables.h"
#include "data/Vegetable.h"
#include "gameplay/JuiceGlass.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/CustomizeScreen.h"
#include "ui/MenuScreen.h"

class InventoryScreen;

/// The picture pose of one category's items.
struct ItemCategoryData {
    engine::Vector3 rotation{};  // world rotation of the item pictures, Euler angles
};

/// A cell of the inventory grid.
class InventoryItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon, shadow, outline;
    engine::Ref<engine::Animator> animator;
    engine::Color inActiveColor{1, 1, 1, 0.35f};
    engine::Transform* glassParent = nullptr;
    engine::Transform* item = nullptr;  // the picture
    bool clickable = true;
    engine::Ref<engine::RectTransform> rectTransform;
    static const int SELECT;

    /// Shows an item (or, for null, an empty unclickable cell) posed by its category's data.
    void SetItem(const IUnlockable* unlockable, const std::optional<ItemCategoryData>& data);
    /// Bound to the cell's button.
    void OnSelect();
    void OnShow();
};

/// A category block of the inventory grid.
class InventoryCategory : public CategoryBlock {
public:
    std::vector<engine::Ref<InventoryItem>> inventoryItems;

    /// Builds the label and the cells; 4 empty cells for a category without items.
    void SetUp(const std::string& itemTemplate, const std::vector<const IUnlockable*>& items, int index,
               const std::string& name, const std::optional<ItemCategoryData>& data);
    engine::Sequence Intro() override;
};

class InventoryScreen : public MenuScreen {
public:
    enum class InventoryTabType { Blendables = 0, Glass = 1, Decoration = 2 };

    engine::Ref<engine::ScrollRect> scrollRect;
    std::string inventoryItemTemplate;
    std::string categoryTemplate;
    std::map<InventoryTabType, engine::Transform*> inventoryTypeData;
    std::map<Vegetable::Category, ItemCategoryData> blendableCategoryData;
    std::map<UnlockableTag::Category, ItemCategoryData> decorationCategoryData;
    std::map<JuiceGlass::Category, ItemCategoryData> glassCategoryData;
    std::vector<Vegetable::Category> blendableCategoryList;
    std::vector<JuiceGlass::Category> glassCategoryList;
    std::vector<UnlockableTag::Category> decorationCategoryList;
    std::vector<engine::Ref<InventoryTab>> tabs;
    std::vector<engine::Ref<InventoryCategory>> blendableInventotyCategory, glassInventotyCategory,
        decorationInventotyCategory;
    int currentCategory = 0;

    void Start() override;
    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Bound to the tab buttons; the current tab replays its cells' appearance.
    void ChangeInventoryType(int type);
    using MenuScreen::Back;  // the base form with the animation flag stays callable
    void Back();
    void UnHide();

private:
    void Build();
    const std::vector<engine::Ref<InventoryCategory>>& Blocks(int type) const;
    bool built_ = false;
};
