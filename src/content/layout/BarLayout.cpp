// The bar upgrade screen's layout and the template of its slot widget.
#include "content/layout/BarLayout.h"

#include "content/UiBuild.h"
#include "data/PelmoraApp.h"
#include "foundation/WatchAdButton.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/UpgradeUIElement.h"

namespace content {

namespace {
using engine::Color;
using engine::RectTransform;
using engine::Transform;

// The buttons' pictures carry their colours (green to pay, grey when the coins fall short, the
// advert's own), so the images leave them untinted.
const Color BUTTON_COLOR = Color::white();
const Color AD_BUTTON_COLOR{0.72f, 0.72f, 0.72f, 1};
const Color PANEL_COLOR{0, 0, 0, 0.35f};
const Color FILL_COLOR{1, 0.84f, 0.2f, 1};
const Color TEXT_COLOR = Color::white();
const Color NO_COINS_TEXT_COLOR{0.2f, 0.2f, 0.2f, 1};
const Color OUTLINE_COLOR{0.1f, 0.3f, 0.12f, 1};
const Color NO_COINS_OUTLINE_COLOR{0.25f, 0.25f, 0.25f, 1};

Transform* T(RectTransform* rect) { return &rect->gameObject().transform(); }

// A button with its picture and a label.
template <class B = engine::Button>
B* AddButton(const std::string& name, Transform* parent, engine::Vector2 anchor, engine::Vector2 size,
             engine::Vector2 position, const std::string& sprite, Color color, const std::string& label) {
    // The one anchor serves as both corners, so the rectangle takes no share of its parent's size
    // and `size` is the button's full size. The position then counts from that anchor point.
    RectTransform* rect = ui::MakeRect(name, parent, anchor, anchor, size);
    rect->SetAnchoredPosition(position);
    engine::Image* image = ui::AddImage(*rect, sprite, color);
    // Returning B itself, not the base button, lets callers set fields such as `adKey` without a
    // cast. B has to have a `targetGraphic`.
    auto* button = rect->gameObject().AddComponent<B>();
    button->targetGraphic = image;
    // An empty label adds no text child. The pay button relies on this, since it places its own
    // coin and cost text.
    if (!label.empty()) {
        RectTransform* text = ui::MakeStretched("Label", T(rect));
        ui::AddText(*text, label, 44)->alignment = engine::TextAnchor::MiddleCenter;
    }
    return button;
}

// Fills the template's root object and hands the widget's component pointers to the parts. The
// listeners capture that component by plain pointer, so it has to live as long as the buttons
// beneath it.
void BuildUpgradeElement(engine::SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->sizeDelta = {260, 220};
    auto* element = root.AddComponent<UpgradeUIElement>();
    element->rectTransform = rect;
    element->notEnoughCoinAnimator = ui::AddAnimator(root, MakeController("UpgradeElementPop", {{"Pop", 0.3f}}));
    element->haveUpgradeIcon = "ui_upgrade_arrow";
    element->haveUpgradeAdIcon = "ui_upgrade_ad";
    // Values go in by position: a number, the text colour, the outline colour and the picture. The
    // two looks differ in all four, so a new field needs a value in both.
    element->haveCoinsButton = {1.0f, TEXT_COLOR, OUTLINE_COLOR, "ui_button_green"};
    element->noCoinsButton = {0.6f, NO_COINS_TEXT_COLOR, NO_COINS_OUTLINE_COLOR, "ui_button_grey"};

    RectTransform* icon = ui::MakeRect("Icon", T(rect), {0.5f, 1}, {0.5f, 1}, {90, 90});
    icon->SetAnchoredPosition({0, 40});
    element->icon = ui::AddImage(*icon, element->haveUpgradeIcon, Color::white());
    element->icon->raycastTarget = false;
    element->iconAnimator = ui::AddAnimator(
        icon->gameObject(), MakeController("UpgradeIcon", {{"Jump", 0.4f}, {"Empty", 0.3f}, {"Hide", 0.25f}}));

    // The tap target over the fixture: selects it.
    RectTransform* tap = ui::MakeRect("Tap", T(rect), {0, 0}, {1, 1});
    // Alpha 0 keeps the image invisible while it gives the button a surface to hit. It spans the
    // whole widget, so it comes before the bar and the buttons: later siblings lie on top and get
    // their own taps.
    ui::AddImage(*tap, "", Color{0, 0, 0, 0});
    tap->gameObject().AddComponent<engine::Button>()->onClick.AddListener([element] { element->SelectUpgradable(true); });

    RectTransform* income = ui::MakeRect("Income", T(rect), {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 50});
    element->incomeObject = &income->gameObject();
    element->incomeValues.emplace_back(ui::AddText(*income, "0", 36));
    // Lies exactly over "Income", so showing both would print one number over the other. Its text
    // is index 1 of `incomeValues`, the plain one index 0.
    RectTransform* incomeProgress = ui::MakeRect("IncomeProgress", T(rect), {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 50});
    element->incomeProgressObject = &incomeProgress->gameObject();
    element->incomeValues.emplace_back(ui::AddText(*incomeProgress, "0", 36));

    RectTransform* bar = ui::MakeRect("BarProgress", T(rect), {0.5f, 0}, {0.5f, 0}, {220, 40});
    bar->SetAnchoredPosition({0, 30});
    ui::AddImage(*bar, "ui_progress_back", PANEL_COLOR);
    element->barProgress = &bar->gameObject();
    RectTransform* fill = ui::MakeRect("Fill", T(bar), {0, 0}, {1, 1});
    element->progressFill = ui::AddImage(*fill, "ui_progress_fill", FILL_COLOR);
    // The fill covers the whole bar and is cut by its fill amount, not resized: 0.5 would show 110
    // of the bar's 220 units. The amount has an effect only with this type.
    element->progressFill->type = engine::Image::Type::Filled;
    element->progressFill->fillMethod = engine::Image::FillMethod::Horizontal;
    element->progressFill->SetFillAmount(0);
    RectTransform* coin = ui::MakeRect("ProgressIcon", T(bar), {0, 0.5f}, {0, 0.5f}, {50, 50});
    element->progressIcon = ui::AddImage(*coin, "ui_coin", Color{1, 1, 1, 0.4f});
    bar->gameObject().AddComponent<engine::Button>()->onClick.AddListener([element] { element->ToggleProgressButton(); });

    // Takes the same place and size as the bar. A tap on either calls `ToggleProgressButton`, and
    // the text starts hidden so that the two do not overlap at first.
    RectTransform* text = ui::MakeRect("TextProgress", T(rect), {0.5f, 0}, {0.5f, 0}, {220, 40});
    text->SetAnchoredPosition({0, 30});
    element->textProgress = &text->gameObject();
    element->incomeTime = ui::AddText(*text, "", 34);
    element->incomeTime->alignment = engine::TextAnchor::MiddleCenter;
    text->gameObject().AddComponent<engine::Button>()->onClick.AddListener([element] { element->ToggleProgressButton(); });
    text->gameObject().SetActive(false);

    // The collect button over a full period.
    RectTransform* collect = ui::MakeRect("Collect", T(rect), {1, 0.5f}, {1, 0.5f}, {100, 100});
    ui::AddImage(*collect, "ui_coin", Color::white());
    collect->gameObject().AddComponent<engine::Button>()->onClick.AddListener([element] { element->CollectButton(); });
    element->collectObject = &collect->gameObject();

    // Hangs below the widget: its centre lies 60 under the bottom edge, so with a height of 90 it
    // reaches from 15 to 105 below. The pay and advert buttons share one spot in it, and its
    // canvas group covers both.
    RectTransform* buttons = ui::MakeRect("UpgradeButtons", T(rect), {0.5f, 0}, {0.5f, 0}, {240, 90});
    buttons->SetAnchoredPosition({0, -60});
    element->upgradeButtonsContent = &buttons->gameObject();
    element->canvasGroup = buttons->gameObject().AddComponent<engine::CanvasGroup>();
    element->buttonAnimator = ui::AddAnimator(buttons->gameObject(), MakeController("UpgradeButtons", {{"Pulsate", 0.6f}}));
    auto* pay = AddButton("UpgradeButton", T(buttons), {0.5f, 0.5f}, {240, 90}, {0, 0}, "ui_button_green", BUTTON_COLOR, "");
    element->upgradeButton = pay;
    // `targetGraphic` is held as a more general type. AddButton put an image there, so the cast
    // succeeds; another kind of graphic would leave `buttonImage` null.
    element->buttonImage = dynamic_cast<engine::Image*>(pay->targetGraphic.Get());
    RectTransform* payCoin = ui::MakeRect("CoinOutline", T(pay->GetComponent<RectTransform>()), {0, 0.5f}, {0, 0.5f}, {60, 60});
    payCoin->SetAnchoredPosition({40, 0});
    element->coinOutline = ui::AddImage(*payCoin, "ui_coin_outline", OUTLINE_COLOR);
    // Leaves room for the coin: the button is 240 wide, and taking 70 off the width and moving by
    // 35 puts the text from 70 to 240. The coin, 60 wide and centred at 40, ends at 70, so change
    // these numbers together.
    RectTransform* cost = ui::MakeRect("Cost", T(pay->GetComponent<RectTransform>()), {0, 0}, {1, 1}, {-70, 0});
    cost->SetAnchoredPosition({35, 0});
    element->upgradeCost = ui::AddText(*cost, "0", 44);
    element->costOutline = cost->gameObject().AddComponent<engine::Outline>();
    pay->onClick.AddListener([element] { element->UpgradeCurrencyButton(); });
    auto* ad = AddButton<WatchAdButton>("AdUpgradeButton", T(buttons), {0.5f, 0.5f}, {240, 90}, {0, 0}, "ui_button_ad",
                                        AD_BUTTON_COLOR, "FREE");
    ad->adKey = PelmoraApp::AD_REWARDED_BAR_UPGRADE;
    element->adUpgradeButton = ad;
    ad->onClick.AddListener([element] { element->UpgradeAdButton(); });
    buttons->gameObject().SetActive(false);
}
}  // namespace

// Needs RegisterBarUiTemplates to have run, since the slot widget is made from its template.
// Everything built here hangs under the screen's own object, and the screen gets pointers to the
// parts it works with.
void BuildBarUpgradeScreenLayout(BarUpgradeScreen& screen) {
    Transform* page = &screen.gameObject().transform();
    RectTransform* elements = ui::MakeStretched("Elements", page);
    screen.elementsRectTransform = elements;

    engine::SceneObject* element = engine::Templates::Instantiate(UPGRADE_UI_ELEMENT_TEMPLATE, T(elements));
    // Without a widget the page is still built, and `upgradeUiElementTemplate` keeps the value it
    // had.
    if (element) {
        element->name = UPGRADE_UI_ELEMENT_TEMPLATE;
        screen.upgradeUiElementTemplate = element->GetComponent<UpgradeUIElement>();
    }

    RectTransform* day = ui::MakeRect("Day", page, {0.5f, 1}, {0.5f, 1}, {500, 90});
    day->SetAnchoredPosition({0, -320});  // below the HUD's level label
    screen.dayText = ui::AddText(*day, "DAY 1", 64);
    screen.dayText->alignment = engine::TextAnchor::MiddleCenter;

    RectTransform* glass = ui::MakeRect("GlassHolder", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 260});
    screen.glassHolder = glass;

    // The listeners keep this plain pointer, so the screen has to outlive the buttons.
    BarUpgradeScreen* self = &screen;
    auto* next = AddButton("ContinueButton", page, {0.5f, 0}, {420, 140}, {0, 180}, "ui_button_green", BUTTON_COLOR,
                           "CONTINUE");
    screen.continueButton = next;
    screen.continueButtonAnimator =
        ui::AddAnimator(next->gameObject(), MakeController("ContinueButton", {{"Idle", 0.5f}}));
    next->onClick.AddListener([self] { self->BackButton(); });

    // Anchored to the top right corner: a centre 90 in from both edges and half a size of 60 leave
    // a margin of 30.
    auto* settings = AddButton("SettingsButton", page, {1, 1}, {120, 120}, {-90, -90}, "ui_settings", Color::white(), "");
    screen.settingsButton = settings;
    settings->onClick.AddListener([self] { self->SettingsButton(); });

    auto* entrance = AddButton("FirstEntranceCoinButton", page, {0.5f, 0.5f}, {360, 140}, {0, -200}, "ui_button_green",
                               BUTTON_COLOR, "COLLECT");
    screen.firstEntranceCoinButton = entrance;
    entrance->onClick.AddListener([self] { self->FirstEntranceCoinSButton(); });
    // The listener is already in place, so showing the object is enough to make the button work.
    entrance->gameObject().SetActive(false);

    auto* claim = AddButton<WatchAdButton>("CollectX5Button", page, {0, 0}, {300, 140}, {200, 180}, "ui_button_ad",
                                           AD_BUTTON_COLOR, "x5");
    claim->adKey = PelmoraApp::AD_REWARDED_BAR_CLAIM_X5;
    screen.adClaimButton = claim;
    claim->onClick.AddListener([self] { self->CollectForAdButton(); });
}

void RegisterBarUiTemplates() {
    engine::Templates::Register(UPGRADE_UI_ELEMENT_TEMPLATE, [](engine::SceneObject& root) { BuildUpgradeElement(root); });
}

}  // namespace content
