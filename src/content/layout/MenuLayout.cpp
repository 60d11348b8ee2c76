/*
 * Builds the widget trees of four menu pages: main menu, settings, quit dialog and rate-us prompt.
 * Each public function takes a screen object, hangs rectangles, images and buttons under its
 * transform, and stores in the screen's fields the widgets the screen has to reach later. Control
 * comes back through click handlers, which hold a Ref to the screen or component and test it
 * before calling. Siblings created later lie in front of earlier ones, so the order of the build
 * calls decides what covers what and what gets the press.
 */
#include "content/layout/MenuLayout.h"

#include <functional>
#include <string>

#include "content/UiBuild.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/ExitGameScreen.h"
#include "ui/MainMenu.h"
#include "ui/OptionsScreen.h"
#include "ui/RateUsScreen.h"

namespace content {

namespace {
using engine::Color;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

const Color BUTTON_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// The named colours tint button pictures; white leaves a sprite as it was drawn.
const Color GREEN{0.13f, 0.55f, 0.22f, 1.0f};
const Color ORANGE{0.96f, 0.58f, 0.2f, 1.0f};
const Color PURPLE{0.55f, 0.38f, 0.85f, 1.0f};
const Color TEAL{0.2f, 0.66f, 0.7f, 1.0f};
const Color GREY{0.45f, 0.47f, 0.55f, 1.0f};
const Color LIGHT_GREY{0.78f, 0.8f, 0.88f, 1.0f};
const Color RED{0.86f, 0.28f, 0.28f, 1.0f};
// Dark tone for the toggle icons, and for the debug label, which lies on a light picture.
const Color ICON_COLOR{0.16f, 0.12f, 0.3f, 1.0f};
const Color LABEL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const Color PANEL_COLOR{0.16f, 0.12f, 0.3f, 0.96f};
const Color DIM_COLOR{0.0f, 0.0f, 0.0f, 0.55f};
// Alpha 0 hides the start area's picture while the image itself stays there to receive presses.
const Color INVISIBLE{1.0f, 1.0f, 1.0f, 0.0f};
// Drives both the loop that creates the stars and the formula that centres their row.
constexpr int STAR_COUNT = 5;

// A rectangle of the given size anchored at one point of its parent.
RectTransform* Placed(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    // The offset counts from the anchor point, so a widget anchored at the top right corner {1, 1}
    // needs negative values to move into the page: {-100, -100} goes left and down.
    RectTransform* rect = ui::MakeRect(name, parent, anchor, anchor, size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A button with a picture and an optional label, calling `onClick` on each click.
engine::Button* AddButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                          Vector2 size, const std::string& sprite, Color color, const std::string& label,
                          std::function<void()> onClick, int fontSize = 52) {
    // The picture and the button component share one object, so the image is the area that takes
    // the button's presses.
    RectTransform* rect = Placed(name, parent, anchor, position, size);
    ui::AddImage(*rect, sprite, color);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    // An empty label creates no text child at all. The bar button relies on this to add its own
    // label lower down and keep a pointer to it.
    if (!label.empty()) {
        engine::Text* text = ui::AddText(*ui::MakeStretched("Label", ui::Of(rect)), label, fontSize);
        text->color = LABEL_COLOR;
        text->gameObject().AddComponent<engine::Outline>();
    }
    return button;
}

// Dims the scene behind a dialog; it catches the presses meant for what lies under it.
void AddDim(Transform* page) { ui::AddImage(*ui::MakeStretched("Dim", page), "", DIM_COLOR); }

// The heading hangs 90 below the panel's top edge and is 80 narrower than the panel, so a panel
// 820 wide gets a title box of 740. The returned panel is the parent for the dialog's other
// widgets; anchors given to them are relative to it and not to the page.
RectTransform* AddPanel(Transform* page, Vector2 size, const std::string& title) {
    RectTransform* panel = Placed("Panel", page, {0.5f, 0.5f}, {0, 0}, size);
    ui::AddImage(*panel, "ui_panel", PANEL_COLOR);
    RectTransform* heading = Placed("Title", ui::Of(panel), {0.5f, 1.0f}, {0, -90}, {size.x - 80, 120});
    ui::AddText(*heading, title, 72)->color = LABEL_COLOR;
    return panel;
}

// Handlers outlive the build function, so they copy this Ref instead of capturing the function's
// reference parameter. It turns null once the page is destroyed, which is why they test it first.
template <class Page>
engine::Ref<Page> RefTo(Page& page) {
    return engine::Ref<Page>(&page);
}

// ---------------------------------------------------------------- main menu

void BuildOrderBubble(MainMenu& menu, Transform* page) {
    // Both looks of the bubble are stretched over this one rectangle, so moving or hiding it
    // affects the two together.
    RectTransform* content = Placed("OrderBubble", page, {0.5f, 0.68f}, {160, 0}, {440, 480});
    menu.orderBubbleContent = &content->gameObject();

    RectTransform* simple = ui::MakeStretched("SimpleBubble", ui::Of(content));
    // The bubble lies in front of the start area; with raycasts off, a tap on its picture still
    // reaches the area behind and starts the level.
    ui::AddImage(*simple, "ui_bubble", BUTTON_COLOR)->raycastTarget = false;
    menu.simpleOrderBubble = &simple->gameObject();
    menu.simpleCardArea = Placed("CardArea", ui::Of(simple), {0.5f, 0.55f}, {0, 0}, {300, 340});

    RectTransform* chest = ui::MakeStretched("ChestBubble", ui::Of(content));
    engine::Image* chestBackground = ui::AddImage(*chest, "ui_bubble_chest", BUTTON_COLOR);
    chestBackground->raycastTarget = false;
    // The screen gets the background, its outline and the chest picture as separate fields, so it
    // can restyle each without searching the tree.
    menu.chestBoxBubbleBackgroundImage = chestBackground;
    menu.orderBubbleFreeOutline = chest->gameObject().AddComponent<engine::Outline>();
    menu.chestOrderBubble = &chest->gameObject();
    menu.chestCardArea = Placed("CardArea", ui::Of(chest), {0.5f, 0.62f}, {0, 0}, {280, 300});
    RectTransform* chestPicture = Placed("Chest", ui::Of(chest), {0.5f, 0.0f}, {0, 70}, {150, 150});
    // This picture also gives up raycasts, or a tap on the chest would be lost to the start area.
    engine::Image* chestImage = ui::AddImage(*chestPicture, "", BUTTON_COLOR);
    chestImage->raycastTarget = false;
    menu.chestBoxImage = chestImage;
    // The two looks overlap completely, so only the simple one is left active when the page is
    // built.
    chest->gameObject().SetActive(false);
}
}  // namespace

void BuildMainMenu(MainMenu& menu) {
    Transform* page = &menu.transform();
    const auto self = RefTo(menu);

    // Behind everything else: a tap anywhere that is not another button starts the level.
    RectTransform* start = ui::MakeStretched("StartArea", page);
    // The image remains a raycast target, unlike the bubble and lock pictures. It must be created
    // before the other widgets, since a full-page area placed later would take their presses.
    ui::AddImage(*start, "", INVISIBLE);
    start->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (self) self->StartGameButton();
    });

    BuildOrderBubble(menu, page);

    menu.settingsButton = AddButton("SettingsButton", page, {1, 1}, {-100, -100}, {130, 130}, "ui_settings", GREY,
                                    "SETTINGS", [self] { if (self) self->SettingsButton(); }, 24);
    // No label is passed here because the text goes near the button's bottom edge instead of over
    // its whole face, and the screen needs the text itself in barButtonText.
    engine::Button* bar = AddButton("BarButton", page, {0, 0}, {150, 170}, {240, 200}, "ui_bar", ORANGE, "",
                                    [self] { if (self) self->BarButton(); });
    menu.barButton = bar;
    RectTransform* barLabel = Placed("Label", &bar->transform(), {0.5f, 0.0f}, {0, 40}, {240, 70});
    engine::Text* barText = ui::AddText(*barLabel, "BEACH", 46);
    barText->color = LABEL_COLOR;
    barText->gameObject().AddComponent<engine::Outline>();
    menu.barButtonText = barText;
    RectTransform* lock = Placed("Lock", &bar->transform(), {0.5f, 0.5f}, {0, 20}, {110, 110});
    // The lock lies over the bar button as its child; without raycasts it lets the press through,
    // so BarButton() is called whether or not the lock shows.
    ui::AddImage(*lock, "ui_lock", BUTTON_COLOR)->raycastTarget = false;
    menu.lockObject = &lock->gameObject();
    // Built unlocked: the lock stays hidden until something activates lockObject.
    lock->gameObject().SetActive(false);

    menu.inventoryButton = AddButton("InventoryButton", page, {1, 0}, {-150, 170}, {200, 200}, "ui_inventory",
                                     PURPLE, "ITEMS", [self] { if (self) self->InventoryButton(); }, 40);
    // Stacked above the inventory button on the same corner anchor: the centres are 400 - 170 =
    // 230 apart and both are 200 tall, which leaves a gap of 30.
    menu.customButton = AddButton("CustomButton", page, {1, 0}, {-150, 400}, {200, 200}, "ui_customize", TEAL,
                                  "STYLE", [self] { if (self) self->CustomButton(); }, 40);
}

// ---------------------------------------------------------------- settings

void BuildOptionsScreen(OptionsScreen& options) {
    Transform* page = &options.transform();
    const auto self = RefTo(options);
    // The dim has to come before the panel, or it would cover the panel and catch its presses.
    AddDim(page);
    RectTransform* panel = AddPanel(page, {820, 1080}, "SETTINGS");

    // What differs between the switches; the loop below builds the rest alike, so a new switch
    // needs an entry here and enough room in the panel.
    struct Row {
        const char* name;
        const char* label;
        const char* icon;
        SettingsButton::SettingType type;
    };
    const Row rows[] = {{"SoundToggle", "SOUND", "ui_icon_sound", SettingsButton::SettingType::Audio},
                        {"MusicToggle", "MUSIC", "ui_icon_music", SettingsButton::SettingType::Music},
                        {"VibrationToggle", "VIBRATION", "ui_icon_vibration", SettingsButton::SettingType::Vibration}};
    // Measured down from the panel's top edge. With the step of 150 the rows land at -260, -410
    // and -560, and their height of 110 leaves 40 between them.
    float y = -260;
    for (const Row& row : rows) {
        RectTransform* label = Placed(std::string(row.name) + "Label", ui::Of(panel), {0.5f, 1.0f}, {-140, y}, {420, 110});
        ui::AddText(*label, row.label, 56)->color = LABEL_COLOR;
        RectTransform* rect = Placed(row.name, ui::Of(panel), {0.5f, 1.0f}, {220, y}, {240, 110});
        engine::Image* background = ui::AddImage(*rect, "ui_toggle_on", BUTTON_COLOR);
        RectTransform* iconRect = Placed("Icon", ui::Of(rect), {0.5f, 0.5f}, {0, 0}, {80, 80});
        engine::Image* icon = ui::AddImage(*iconRect, row.icon, ICON_COLOR);
        icon->raycastTarget = false;
        // The toggle component is given its type and both images before the click handler is
        // attached, so a click finds it fully wired.
        auto* toggle = rect->gameObject().AddComponent<SettingsButton>();
        toggle->settingType = row.type;
        toggle->backgroundImage = background;
        toggle->icon = icon;
        // These clicks go to the row's own SettingsButton and not to the options screen, so the
        // handler holds a Ref to that component.
        const engine::Ref<SettingsButton> ref(toggle);
        rect->gameObject().AddComponent<engine::Button>()->onClick.AddListener([ref] {
            if (ref) ref->Click();
        });
        y -= 150;
    }

    engine::Button* consent = AddButton("WithdrawConsentButton", ui::Of(panel), {0.5f, 0.0f}, {0, 330}, {560, 110},
                                        "ui_button_grey", GREY, "PRIVACY", [self] { if (self) self->WithdrawConsentButton(); });
    // The field takes the whole object, so the screen can switch off picture and label together
    // with the button.
    options.withdrawConsentButton = &consent->gameObject();
    // AddButton paints its label white, so the loop after this call recolours it; the order
    // matters, as the text does not exist before.
    engine::Button* debug = AddButton("DebugButton", ui::Of(panel), {1, 1}, {-70, -70}, {90, 90}, "ui_debug", LIGHT_GREY,
                                      "DEBUG", [self] { if (self) self->DebugButton(); }, 22);
    // The small label lies on the light gear: dark letters read there.
    for (engine::Text* label : debug->gameObject().GetComponentsInChildren<engine::Text>(true)) label->color = ICON_COLOR;
    AddButton("BackButton", ui::Of(panel), {0.5f, 0.0f}, {0, 160}, {440, 130}, "ui_button_green", GREEN, "BACK",
              [self] { if (self) self->BackButton(); });
}

// ---------------------------------------------------------------- quit

void BuildExitGameScreen(ExitGameScreen& exit) {
    // A dialog over whatever page shows: it leaves that page open and the page chain alone, so
    // "no" goes straight back to it.
    exit.closePreviousMenu = false;
    exit.autoOrder = false;
    Transform* page = &exit.transform();
    const auto self = RefTo(exit);
    AddDim(page);
    RectTransform* panel = AddPanel(page, {820, 560}, "QUIT THE GAME?");
    // Yes and No mirror each other around the panel's centre: 360 between centres less a width of
    // 300 leaves 60 between them.
    AddButton("YesButton", ui::Of(panel), {0.5f, 0.0f}, {-180, 130}, {300, 130}, "ui_button_red", RED, "YES",
              [self] { if (self) self->Yes(); });
    AddButton("NoButton", ui::Of(panel), {0.5f, 0.0f}, {180, 130}, {300, 130}, "ui_button_green", GREEN, "NO",
              [self] { if (self) self->No(); });
}

// ---------------------------------------------------------------- rate us

void BuildRateUsScreen(RateUsScreen& rateUs) {
    Transform* page = &rateUs.transform();
    const auto self = RefTo(rateUs);
    AddDim(page);
    RectTransform* panel = AddPanel(page, {880, 1000}, "RATE US");

    RectTransform* love = Placed("LoveTheGame", ui::Of(panel), {0.5f, 1.0f}, {0, -250}, {760, 160});
    ui::AddText(*love, "LOVE THE GAME?\nTELL US WITH A FEW STARS!", 48)->color = LABEL_COLOR;
    // The text block and the star row are stored as rectangles, so the screen can move or scale
    // them as units.
    rateUs.loveTheGame = love;

    RectTransform* row = Placed("Stars", ui::Of(panel), {0.5f, 0.5f}, {0, 20}, {760, 150});
    rateUs.stars = row;
    auto* controller = row->gameObject().AddComponent<StarController>();
    // The sprite names must be set before the loop, which reads emptyStar for the first look of
    // each star.
    controller->fullStar = "ui_star_full";
    controller->emptyStar = "ui_star_empty";
    controller->pressedStar = "ui_star_pressed";
    const engine::Ref<StarController> controllerRef(controller);
    for (int i = 0; i < STAR_COUNT; ++i) {
        // Centres the row on x = 0 with a step of 150: five stars get -300, -150, 0, 150 and 300.
        // Dividing by 2.0f keeps the half step, so an even count would be centred too; four would
        // start at -225. With stars 130 wide, five take 730 of the row's 760, so a larger count
        // needs a smaller step or a wider row.
        const float x = (static_cast<float>(i) - (STAR_COUNT - 1) / 2.0f) * 150.0f;
        RectTransform* rect = Placed("Star" + std::to_string(i + 1), ui::Of(row), {0.5f, 0.5f}, {x, 0}, {130, 130});
        auto* star = rect->gameObject().AddComponent<Star>();
        star->myImage = ui::AddImage(*rect, controller->emptyStar, Color{1.0f, 0.82f, 0.2f, 1.0f});
        // Stars are appended from left to right, so the position in this list is the star's place
        // in the row.
        controller->stars.emplace_back(star);
        const engine::Ref<Star> starRef(star);
        // The press goes through the controller with the pressed star as argument, because a
        // rating concerns the whole row. Both Refs are tested, as star and controller sit on
        // different objects.
        rect->gameObject().AddComponent<engine::Button>()->onClick.AddListener([controllerRef, starRef] {
            if (controllerRef && starRef) controllerRef->StarPressed(starRef.Get());
        });
    }

    rateUs.rateUsButton = AddButton("RateUsButton", ui::Of(panel), {0.5f, 0.0f}, {0, 300}, {480, 140}, "ui_button_green",
                                    GREEN, "RATE", [self] { if (self) self->RateButton(); });
    engine::Button* noThanks = AddButton("NoThanksButton", ui::Of(panel), {0.5f, 0.0f}, {0, 130}, {420, 100}, "",
                                         GREY, "NO, THANKS", [self] { if (self) self->NoThanksButton(); });
    // This field holds a CanvasGroup and not the button, which gives the screen one handle on the
    // opacity of picture and label together.
    rateUs.noThanksButton = noThanks->gameObject().AddComponent<engine::CanvasGroup>();
}

}  // namespace content
