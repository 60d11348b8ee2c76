#include "content/layout/CustomizeLayout.h"

#include <string>
#include <vector>

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "content/layout/MetaLayoutParts.h"
#include "platform/Scene.h"
#include "ui/CustomizeScreen.h"

namespace content {

namespace {
using engine::Color;
using meta::Centered;

const char* CUSTOMIZE_ITEM_TEMPLATE = "CustomizeItem";
const char* CUSTOMIZE_CATEGORY_TEMPLATE = "CustomizeCategory";
constexpr engine::Vector2 CELL_SIZE{200, 200};
constexpr float BLOCK_WIDTH = 900;
constexpr float LABEL_HEIGHT = 80;

engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    engine::Image* image = ui::AddImage(*Centered(name, parent, size, {0, 0}), "", Color::white());
    image->raycastTarget = false;
    return image;
}

void BuildCell(engine::SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = CELL_SIZE;
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    engine::Image* background = ui::AddImage(*rect, "ui_cell", Color{1, 1, 1, 0.9f});
    engine::Transform* t = &root.transform();
    auto* cell = root.AddComponent<CustomizeItem>();
    cell->rectTransform = rect;
    cell->shadows.emplace_back(Picture("Shadow", t, {170, 170}));
    cell->outlines.emplace_back(Picture("Outline", t, {180, 180}));
    cell->icons.emplace_back(Picture("Icon", t, {160, 160}));
    const std::pair<CustomizeItem::States, const char*> looks[] = {
        {CustomizeItem::States::Select, "Selected"},
        {CustomizeItem::States::Available, "Available"},
        {CustomizeItem::States::Empty, "Empty"}};
    for (const auto& [state, name] : looks)
        cell->states[state] = &Centered(name, t, CELL_SIZE, {0, 0})->gameObject();
    cell->animator = ui::AddAnimator(root, MakeController("CustomizeItem", {{"Idle", 0.2f}, {"Select", 0.2f}, {"Deselect", 0.2f}}));
    auto* button = root.AddComponent<engine::Button>();
    button->targetGraphic = background;
    engine::Ref<CustomizeItem> self = cell;
    button->onClick.AddListener([self] {
        if (self) self->Select();
    });
}

void BuildCategory(engine::SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {BLOCK_WIDTH, LABEL_HEIGHT};
    auto* category = root.AddComponent<CustomizeCategory>();
    category->rectTransform = rect;
    engine::RectTransform* label = ui::MakeRect("CategoryName", &root.transform(), {0, 1}, {1, 1}, {0, LABEL_HEIGHT});
    label->pivot = {0.5f, 1};
    category->categoryName = ui::AddText(*label, "", 56);
    engine::RectTransform* group = ui::MakeRect("ItemGroup", &root.transform(), {0, 1}, {0, 1});
    group->pivot = {0, 1};
    group->SetAnchoredPosition({0, -LABEL_HEIGHT});
    category->itemGroup = &group->gameObject().transform();
    category->animator = ui::AddAnimator(root, MakeController("CustomizeCategory", {{"Idle", 0.2f}}));
    category->itemsPerRow = 4;
    category->itemXOffset = 20;
    category->itemYOffset = 20;
    category->itemAppearDelay = 0.05f;
}
}  // namespace

void RegisterCustomizeTemplates() {
    engine::Templates::Register(CUSTOMIZE_ITEM_TEMPLATE, BuildCell);
    engine::Templates::Register(CUSTOMIZE_CATEGORY_TEMPLATE, BuildCategory);
}

void BuildCustomizeContent(CustomizeScreen& screen) {
    engine::Transform* page = &screen.gameObject().transform();
    engine::Ref<CustomizeScreen> self = &screen;
    screen.customizeItemTemplate = CUSTOMIZE_ITEM_TEMPLATE;
    screen.categoryTemplate = CUSTOMIZE_CATEGORY_TEMPLATE;
    screen.blenderCategoryList = {BlenderSkin::Category::Simple, BlenderSkin::Category::Special};
    screen.handCategoryList = {HandSkin::Category::Normies, HandSkin::Category::Hipsters, HandSkin::Category::Jacks,
                               HandSkin::Category::Aces};

    meta::Label("Title", page, "CUSTOMIZE", 90, {900, 140}, {0, 820});
    engine::RectTransform* view = Centered("ScrollView", page, {1000, 1300}, {0, -60});
    screen.scrollRect = view->gameObject().AddComponent<engine::ScrollRect>();
    const std::pair<CustomizeScreen::CustomizeTabType, const char*> pages[] = {
        {CustomizeScreen::CustomizeTabType::Blenders, "BlendersPage"}, {CustomizeScreen::CustomizeTabType::Hands, "HandsPage"}};
    for (const auto& [type, name] : pages) {
        engine::RectTransform* content = ui::MakeRect(name, &view->gameObject().transform(), {0, 1}, {1, 1}, {0, 1300});
        content->pivot = {0.5f, 1};
        screen.customizeTypeData[type] = &content->gameObject().transform();
    }
    const char* labels[] = {"BLENDERS", "HANDS"};
    for (int i = 0; i < 2; ++i) {
        engine::Button* tabButton = meta::MakeButton(std::string("Tab") + labels[i], page, labels[i], {420, 130},
                                                     {i == 0 ? -220.0f : 220.0f, 660}, [self, i] {
                                                         if (self) self->ChangeCustomizeType(i);
                                                     });
        auto* tab = tabButton->gameObject().AddComponent<InventoryTab>();
        engine::Transform* t = &tabButton->gameObject().transform();
        tab->activeState = &Centered("Active", t, {420, 130}, {0, 0})->gameObject();
        tab->inactiveState = &Centered("Inactive", t, {420, 130}, {0, 0})->gameObject();
        screen.tabs.emplace_back(tab);
    }
    meta::MakeButton("BackButton", page, "BACK", {360, 130}, {0, -820}, [self] {
        if (self) self->Back();
    });
}

}  // namespace content
