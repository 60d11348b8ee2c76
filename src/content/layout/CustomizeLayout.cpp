/*
 * Builds the customise and inventory pages, which share one structure: a row of tabs, a scroll
 * view with a page per tab, and templates for the cells and category blocks.
 * RegisterCustomizeTemplates stores the builders by name, while the page functions hand the
 * screens just those names, so registration has to come before the first cell or block is made.
 * Both page functions also set up the fade on opening and a longer close that uncovers the page
 * below, for which the page's animator and its controller must already be on the object.
 */
#include "content/layout/CustomizeLayout.h"

#include <string>
#include <vector>

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "content/layout/MetaLayoutParts.h"
#include "platform/Scene.h"
#include "ui/CustomizeScreen.h"
#include "ui/InventoryScreen.h"

namespace content {

namespace {
using engine::Color;
using meta::Centered;

const char* CUSTOMIZE_ITEM_TEMPLATE = "CustomizeItem";
const char* CUSTOMIZE_CATEGORY_TEMPLATE = "CustomizeCategory";
const char* INVENTORY_ITEM_TEMPLATE = "InventoryItem";
const char* INVENTORY_CATEGORY_TEMPLATE = "InventoryCategory";
constexpr engine::Vector2 CELL_SIZE{200, 200};
// Four cells of 200 fill 800 of this width, which leaves 100 for the offsets between them.
constexpr float BLOCK_WIDTH = 900;
constexpr float LABEL_HEIGHT = 80;

// The picture takes no touches, so a tap on it reaches the background, which is the cell's button
// graphic.
engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    engine::Image* image = ui::AddImage(*Centered(name, parent, size, {0, 0}), "", Color::white());
    image->raycastTarget = false;
    return image;
}

// A cell's rectangle, anchored at its block's top left, with its background and a cell component.
template <class Cell>
Cell* CellRoot(engine::SceneObject& root, engine::Image*& background) {
    // The rectangle comes first because the image is added to it. The background goes back through
    // the reference, for the caller's button to use as its graphic.
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = CELL_SIZE;
    // With anchor and pivot both at the top left, a cell's position is the offset of its top left
    // corner: {220, 0} starts 220 from the left edge, and lower rows have a negative y.
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    background = ui::AddImage(*rect, "ui_cell", Color{1, 1, 1, 0.9f});
    auto* cell = root.AddComponent<Cell>();
    cell->rectTransform = rect;
    return cell;
}

void BuildCell(engine::SceneObject& root) {
    engine::Image* background = nullptr;
    auto* cell = CellRoot<CustomizeItem>(root, background);
    engine::Transform* t = &root.transform();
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
    // The reference is tested before use, so a tap that arrives after the cell is gone does
    // nothing.
    engine::Ref<CustomizeItem> self = cell;
    button->onClick.AddListener([self] {
        if (self) self->Select();
    });
}

// Serves both screens, so CustomizeCategory and InventoryCategory need the same field names. A
// block hangs from its parent's top centre by its own top edge, so blocks can be placed one below
// another by y alone.
template <class Category>
void BuildCategory(engine::SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {BLOCK_WIDTH, LABEL_HEIGHT};
    auto* category = root.AddComponent<Category>();
    category->rectTransform = rect;
    engine::RectTransform* label = ui::MakeRect("CategoryName", &root.transform(), {0, 1}, {1, 1}, {0, LABEL_HEIGHT});
    label->pivot = {0.5f, 1};
    category->categoryName = ui::AddText(*label, "", 56);
    // A point without size at the block's left edge, 80 below its top. Cells are anchored to it by
    // their top left corner, so one at {0, 0} starts right under the label.
    engine::RectTransform* group = ui::MakeRect("ItemGroup", &root.transform(), {0, 1}, {0, 1});
    group->pivot = {0, 1};
    group->SetAnchoredPosition({0, -LABEL_HEIGHT});
    category->itemGroup = &group->gameObject().transform();
    category->animator = ui::AddAnimator(root, MakeController("Category", {{"Idle", 0.2f}}));
    category->itemsPerRow = 4;
    category->itemXOffset = 20;
    category->itemYOffset = 20;
    category->itemAppearDelay = 0.05f;
}

// Shadow, outline and icon sit under "Item" and move with it. "GlassParent" is its sibling
// instead, so moving or hiding "Item" leaves a glass placed there untouched.
void BuildInventoryCell(engine::SceneObject& root) {
    engine::Image* background = nullptr;
    auto* cell = CellRoot<InventoryItem>(root, background);
    engine::Transform* t = &root.transform();
    engine::RectTransform* picture = Centered("Item", t, CELL_SIZE, {0, 0});
    cell->item = &picture->gameObject().transform();
    cell->shadow = Picture("Shadow", cell->item, {170, 170});
    cell->outline = Picture("Outline", cell->item, {180, 180});
    cell->icon = Picture("Icon", cell->item, {160, 160});
    cell->glassParent = &Centered("GlassParent", t, CELL_SIZE, {0, 0})->gameObject().transform();
    cell->animator = ui::AddAnimator(root, MakeController("InventoryItem", {{"Idle", 0.2f}, {"Select", 0.2f}}));
    auto* button = root.AddComponent<engine::Button>();
    button->targetGraphic = background;
    engine::Ref<InventoryItem> self = cell;
    button->onClick.AddListener([self] {
        if (self) self->OnSelect();
    });
}

// A row of tab buttons calling `change(i)`.
template <class Screen, class Change>
void AddTabs(Screen& screen, engine::Transform* page, std::vector<const char*> labels, Change change) {
    engine::Ref<Screen> self = &screen;
    // The tabs share a row 1000 wide, centred on the page: two labels give centres at -250 and
    // 250, three give about -333, 0 and 333. The 20 taken off each button becomes the gap between
    // neighbours.
    const float width = 1000.0f / static_cast<float>(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int index = static_cast<int>(i);
        const float x = -500.0f + width * (static_cast<float>(i) + 0.5f);
        engine::Button* tabButton = meta::MakeButton(std::string("Tab") + labels[i], page, labels[i], {width - 20, 130},
                                                     {x, 660}, [self, index, change] {
                                                         if (self) change(*self, index);
                                                     });
        auto* tab = tabButton->gameObject().AddComponent<InventoryTab>();
        engine::Transform* t = &tabButton->gameObject().transform();
        tab->activeState = &Centered("Active", t, {width - 20, 130}, {0, 0})->gameObject();
        tab->inactiveState = &Centered("Inactive", t, {width - 20, 130}, {0, 0})->gameObject();
        // Tabs are stored in label order, so the entry at i belongs to the button that calls
        // `change` with i.
        screen.tabs.emplace_back(tab);
    }
}

// The scroll view with one page per tab.
template <class Type>
engine::ScrollRect* AddPages(engine::Transform* page, std::map<Type, engine::Transform*>& pages,
                             std::vector<std::pair<Type, const char*>> names) {
    // Spans y from -710 to 590, which fits between the tab row, whose lower edge is at 595, and
    // the back button, whose upper edge is at -755.
    engine::RectTransform* view = Centered("ScrollView", page, {1000, 1300}, {0, -60});
    for (const auto& [type, name] : names) {
        // The pages start at the view's full size and lie over one another. Hanging from the top
        // edge, a page made taller grows downwards.
        engine::RectTransform* content = ui::MakeRect(name, &view->gameObject().transform(), {0, 1}, {1, 1}, {0, 1300});
        content->pivot = {0.5f, 1};
        pages[type] = &content->gameObject().transform();
    }
    return view->gameObject().AddComponent<engine::ScrollRect>();
}
// Both pages open without their animator (they are built up behind the closed curtain) and so
// at alpha 0; their authored open sequence fades them in, or they would stay invisible.
void FadeInWithOpenSequence(MenuScreen& screen) {
    // The sequence animates the page itself, which therefore has to stay on at the start.
    screen.openSequence.turnOffObjectsAtStart = false;
    AnimationSequenceData& fade = screen.openSequence.sequenceDatas.emplace_back();
    fade.animator = screen.gameObject().GetComponent<engine::Animator>();
    fade.trigger = "Open";
}

// Back closes the curtain over the page while the page it came from opens behind it; the page's
// own close runs as long as the curtain's move and then calls UnHide, which opens the curtain on
// the page below.
template <class Screen>
void UnHideAfterClose(Screen& screen) {
    // Has to stay below CLOSE_TIME: the event sits at this time in the clip, and one past the
    // clip's end would not be reached.
    constexpr float CURTAIN_SHUT = 0.5f;  // the curtain's close
    constexpr float CLOSE_TIME = 0.55f;
    engine::Animator* animator = screen.gameObject().template GetComponent<engine::Animator>();
    // Without an animator, a controller or a "Close" clip the page keeps its present close: no
    // event is registered and `closeDuration` stays as it was.
    if (!animator || !animator->runtimeAnimatorController) return;
    // The controller is changed in place, so another animator sharing it would get the longer
    // close too.
    engine::AnimatorController& controller = *animator->runtimeAnimatorController;
    const engine::AnimationClip* close = controller.FindClip("Close");
    if (!close) return;
    // A copy is edited because the found clip is const and belongs to the controller, whose clips
    // AddClip is about to change.
    engine::AnimationClip clip = *close;
    clip.length = CLOSE_TIME;
    clip.events.push_back({CURTAIN_SHUT, "UnHide"});
    controller.AddClip(clip);
    AddCanvasFade(controller, "Close", 1.0f, 0.0f);
    // Keep this equal to the clip's length, so that the screen does not count as closed before the
    // event at 0.5 has run.
    screen.closeDuration = CLOSE_TIME;
    engine::Ref<Screen> self = &screen;
    animator->RegisterEvent("UnHide", [self] {
        if (self) self->UnHide();
    }, &screen);
}

}  // namespace

void RegisterCustomizeTemplates() {
    engine::Templates::Register(CUSTOMIZE_ITEM_TEMPLATE, BuildCell);
    engine::Templates::Register(CUSTOMIZE_CATEGORY_TEMPLATE, BuildCategory<CustomizeCategory>);
    engine::Templates::Register(INVENTORY_ITEM_TEMPLATE, BuildInventoryCell);
    engine::Templates::Register(INVENTORY_CATEGORY_TEMPLATE, BuildCategory<InventoryCategory>);
}

void BuildCustomizeContent(CustomizeScreen& screen) {
    engine::Transform* page = &screen.gameObject().transform();
    engine::Ref<CustomizeScreen> self = &screen;
    screen.customizeItemTemplate = CUSTOMIZE_ITEM_TEMPLATE;
    screen.categoryTemplate = CUSTOMIZE_CATEGORY_TEMPLATE;
    screen.blenderCategoryList = {BlenderSkin::Category::Simple, BlenderSkin::Category::Special};
    screen.handCategoryList = {HandSkin::Category::Normies, HandSkin::Category::Hipsters, HandSkin::Category::Jacks,
                               HandSkin::Category::Aces};

    FadeInWithOpenSequence(screen);
    UnHideAfterClose(screen);
    meta::Label("Title", page, "CUSTOMIZE", 90, {900, 140}, {0, 820});
    using Tab = CustomizeScreen::CustomizeTabType;
    screen.scrollRect = AddPages<Tab>(page, screen.customizeTypeData, {{Tab::Blenders, "BlendersPage"}, {Tab::Hands, "HandsPage"}});
    AddTabs(screen, page, {"BLENDERS", "HANDS"}, [](CustomizeScreen& s, int i) { s.ChangeCustomizeType(i); });
    meta::MakeButton("BackButton", page, "BACK", {360, 130}, {0, -820}, [self] {
        if (self) self->Back();
    });
}

}  // namespace content

namespace content {

void BuildInventoryContent(InventoryScreen& screen) {
    engine::Transform* page = &screen.gameObject().transform();
    engine::Ref<InventoryScreen> self = &screen;
    screen.inventoryItemTemplate = INVENTORY_ITEM_TEMPLATE;
    screen.categoryTemplate = INVENTORY_CATEGORY_TEMPLATE;
    using V = Vegetable::Category;
    // The loop below gives its lean to the categories in this list, so one added here gets it as
    // well.
    screen.blendableCategoryList = {V::Fruit, V::Vegetables, V::Sweets, V::Meat, V::Robot, V::Witch, V::Yeti, V::Adolfo};
    screen.glassCategoryList = {JuiceGlass::Category::Glassware, JuiceGlass::Category::Special};
    screen.decorationCategoryList = {UnlockableTag::Category::Slices, UnlockableTag::Category::Umbrellas,
                                     UnlockableTag::Category::Specials};
    // Blendables lean a little to show their side; glasses and decorations stand upright.
    for (V category : screen.blendableCategoryList) screen.blendableCategoryData[category].rotation = {0, 0, -15};

    FadeInWithOpenSequence(screen);
    UnHideAfterClose(screen);
    meta::Label("Title", page, "INVENTORY", 90, {900, 140}, {0, 820});
    using Tab = InventoryScreen::InventoryTabType;
    screen.scrollRect = AddPages<Tab>(page, screen.inventoryTypeData,
                                      {{Tab::Blendables, "BlendablesPage"}, {Tab::Glass, "GlassPage"}, {Tab::Decoration, "DecorationPage"}});
    // The labels differ from the page names, so position alone ties a tab to its type: "DECOR"
    // passes 2. Keep this order in step with the numbers `ChangeInventoryType` expects.
    AddTabs(screen, page, {"INGREDIENTS", "GLASSES", "DECOR"}, [](InventoryScreen& s, int i) { s.ChangeInventoryType(i); });
    meta::MakeButton("BackButton", page, "BACK", {360, 130}, {0, -820}, [self] {
        if (self) self->Back();
    });
}

}  // namespace content
