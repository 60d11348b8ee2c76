/*
 * Builds the whole UI canvas of the game scene: the HUD, the pages, the currency counter, the
 * shutter and the full-screen covers. BuildGameUi creates them as children of one root, and their
 * order there is their drawing order, later ones on top. AddPage gives the pages a shared frame
 * with fades, and the layout functions then fill it. The finished parts are handed to the GameUI
 * component at the end. RegisterGameUiTemplates is separate and registers templates that can be
 * instantiated by name.
 */
#include "content/GameUiLayout.h"

#include <string>
#include <tuple>

#include "content/UiBuild.h"
#include "content/layout/BarLayout.h"
#include "content/layout/CustomizeLayout.h"
#include "content/layout/DebugLayout.h"
#include "content/layout/InPlayLayout.h"
#include "content/layout/LevelCompleteLayout.h"
#include "content/layout/LevelRewardLayout.h"
#include "content/layout/LuckyBoxLayout.h"
#include "content/layout/LuckyWheelLayout.h"
#include "content/layout/MenuLayout.h"
#include "content/layout/RewardLayout.h"
#include "data/The.h"
#include "foundation/QuorvelUI.h"
#include "foundation/QuorvelMath.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/CurrencyUI.h"
#include "ui/CustomizeScreen.h"
#include "ui/ExitGameScreen.h"
#include "ui/GameOverScreen.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/InventoryScreen.h"
#include "ui/LevelLoopViewUI.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MainMenu.h"
#include "ui/OptionsScreen.h"
#include "ui/RandomOfferScreen.h"
#include "ui/RateUsScreen.h"
#include "ui/RewardScreen.h"
#include "ui/RewardLuckyWheelScreen.h"
#include "ui/ShopScreen.h"
#include "ui/ShutterUI.h"
#include "ui/StageCompleteScreen.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector2;

const Color TRANSITION_COLOR{0.98f, 0.55f, 0.36f, 1.0f};
const Color PAGE_COLOR{0.0f, 0.0f, 0.0f, 0.0f};
const Color COUNTER_BACK_COLOR{0.1f, 0.08f, 0.2f, 0.8f};
const Color CURTAIN_COLOR{0.55f, 0.1f, 0.12f, 1.0f};
const Color DOLLAR_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const Color RED_POP_COLOR{0.93f, 0.16f, 0.16f, 1.0f};
// Used both as the length of a page's clips and as its closeDuration, so that a page's closing
// time and its fade out stay equal.
constexpr float PAGE_CLOSE_TIME = 0.24f;
// Sets the clip length, the slides and the moment the panels switch off, so changing it here keeps
// the three in step.
constexpr float CURTAIN_TIME = 0.5f;
// Half the canvas width (the reference width the canvas scaler keeps): one panel's width.
constexpr float CURTAIN_HALF_WIDTH = 540.0f;

// A full-screen page with its canvas group and its open and close animations.
template <class Page>
Page* AddPage(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rect = ui::MakeStretched(name, parent);
    // The backdrop is fully clear and covers the screen; as a raycast target it would swallow
    // presses meant for what lies beneath.
    ui::AddImage(*rect, "", PAGE_COLOR)->raycastTarget = false;
    // The fades below animate this group's alpha, so the page needs one for them to show.
    rect->gameObject().AddComponent<engine::CanvasGroup>();
    // "Open" and "Close" get the standard scale motions here, which the two fades then replace; a
    // page therefore fades without growing or shrinking.
    auto controller = MakeController(name + "Animations", {{"Open", PAGE_CLOSE_TIME}, {"Close", PAGE_CLOSE_TIME}});
    // The page fades in from the alpha 0 it opens at, and out as it closes.
    AddCanvasFade(*controller, "Open", 0.0f, 1.0f);
    AddCanvasFade(*controller, "Close", 1.0f, 0.0f);
    ui::AddAnimator(rect->gameObject(), controller);
    // Added after the canvas group and the animator, so both are already on the object when the
    // page component is created.
    auto* page = rect->gameObject().AddComponent<Page>();
    page->closeDuration = PAGE_CLOSE_TIME;
    return page;
}

CurrencyUI* AddCurrency(engine::Transform* canvas) {
    engine::RectTransform* rect = ui::MakeRect("Currency", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {360, 100});
    rect->SetAnchoredPosition({0, -90});
    // A dark pill under the coin and the sum: the scene behind the counter changes colour.
    ui::AddImage(*rect, "ui_panel", COUNTER_BACK_COLOR)->raycastTarget = false;
    engine::RectTransform* coin = ui::MakeRect("CoinIcon", &rect->gameObject().transform(), {0, 0.5f}, {0, 0.5f},
                                               {90, 90});
    // Measured from the left edge of the counter: with a centred pivot the 90 wide coin covers 5
    // to 95.
    coin->SetAnchoredPosition({50, 0});
    ui::AddImage(*coin, "ui_coin", Color::white());
    engine::RectTransform* label =
        ui::MakeRect("Balance", &rect->gameObject().transform(), {0, 0}, {1, 1}, {-110, 0});
    // The label stretches with the counter but is 110 narrower, 250 of 360. Moved right by 55,
    // half of that, it covers 110 to 360 and stays clear of the coin. Change the two numbers
    // together.
    label->SetAnchoredPosition({55, 0});
    engine::Text* text = ui::AddText(*label, "0", 64);
    text->color = DOLLAR_COLOR;
    label->gameObject().AddComponent<engine::Outline>();

    auto* currency = rect->gameObject().AddComponent<CurrencyUI>();
    currency->coinTransform = &coin->gameObject();
    currency->text = text;
    currency->dollarTextColor = DOLLAR_COLOR;
    currency->redPopColor = RED_POP_COLOR;
    currency->currencyExplosionAnimationCurve = Quorvel::Math::Curves::CreateEaseOutCurve(1);
    currency->currencyScaleCurve = Quorvel::Math::Curves::CreateStraightCurve(1);
    currency->currencyFlyAnimationCurve = Quorvel::Math::Curves::CreateEaseInCurve(1);
    return currency;
}

ShutterUI* AddShutter(engine::Transform* canvas) {
    engine::RectTransform* rect = ui::MakeStretched("Shutter", canvas);
    // The two panels meet at the middle anchor, 0.5, so at position 0 they cover the full width
    // between them.
    engine::RectTransform* left = ui::MakeRect("Left", &rect->gameObject().transform(), {0, 0}, {0.5f, 1});
    ui::AddImage(*left, "curtain_left", CURTAIN_COLOR);
    engine::RectTransform* right = ui::MakeRect("Right", &rect->gameObject().transform(), {0.5f, 0}, {1, 1});
    ui::AddImage(*right, "curtain_right", CURTAIN_COLOR);
    // While the panels move the screen is half covered; a clear sheet over it takes the presses
    // a person could not aim through a closing or opening curtain.
    engine::RectTransform* blocker = ui::MakeStretched("Blocker", &rect->gameObject().transform());
    // Clear but still a raycast target, unlike the page backdrops. It is created after both panels
    // and so lies on top of them.
    ui::AddImage(*blocker, "", Color{0, 0, 0, 0});
    auto* shutter = rect->gameObject().AddComponent<ShutterUI>();
    // Neither name is among the standard motions, so both clips start without curves and depend on
    // the SetMotion calls below.
    auto controller = MakeController("Shutter", {{"Open Horizontal", CURTAIN_TIME}, {"Close Horizontal", CURTAIN_TIME}});
    // Closing slides each half in from its own side; opening slides them out and takes the
    // panels and the sheet out of the picture at the end, so an open curtain catches nothing.
    const float half = CURTAIN_HALF_WIDTH;
    using engine::AnimatedProperty;
    using engine::AnimationCurve;
    // The left half travels from -540 to 0 and the right half from 540 to 0, meeting in the middle
    // after 0.5 seconds. The blocker's curve is a constant 1, which holds the sheet on for the
    // whole closing, also after an earlier opening switched it off.
    SetMotion(*controller, "Close Horizontal",
              {{AnimatedProperty::AnchoredPositionX, AnimationCurve::EaseInOut(0, -half, CURTAIN_TIME, 0), "Left"},
               {AnimatedProperty::AnchoredPositionX, AnimationCurve::EaseInOut(0, half, CURTAIN_TIME, 0), "Right"},
               {AnimatedProperty::Active, Keys({{0, 1}, {CURTAIN_TIME, 1}}), "Blocker"}});
    // The slides of the closing run backwards. Switch gives the keys (0, 1), (0.5, 1) and (0.5,
    // 0), so the panels and the sheet stay on until the slide is over; an earlier switch would
    // make the panels vanish halfway.
    SetMotion(*controller, "Open Horizontal",
              {{AnimatedProperty::AnchoredPositionX, AnimationCurve::EaseInOut(0, 0, CURTAIN_TIME, -half), "Left"},
               {AnimatedProperty::AnchoredPositionX, AnimationCurve::EaseInOut(0, 0, CURTAIN_TIME, half), "Right"},
               {AnimatedProperty::Active, Switch(CURTAIN_TIME, 1, 0), "Left"},
               {AnimatedProperty::Active, Switch(CURTAIN_TIME, 1, 0), "Right"},
               {AnimatedProperty::Active, Switch(CURTAIN_TIME, 1, 0), "Blocker"}});
    shutter->animator = ui::AddAnimator(rect->gameObject(), controller);
    shutter->left = &left->gameObject();
    shutter->right = &right->gameObject();
    // Switched off once everything is wired, so a new scene starts with no curtain and no sheet
    // catching presses.
    rect->gameObject().SetActive(false);
    return shutter;
}
}  // namespace

GameUI* BuildGameUi(const std::vector<engine::Color>& cardTints) {
    // Registered before any screen is built, so the in-play templates exist by the time the HUD
    // and the pages are filled.
    RegisterInPlayTemplates();
    // The event system stands on its own object outside the canvas root.
    engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();

    // The pages and widgets are built first and the root last: its creation step registers the
    // pages and hides the ones that do not open by themselves.
    engine::SceneObject* root = engine::SceneObject::Create("GameUI");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    root->AddComponent<engine::CanvasScaler>();
    auto* raycaster = root->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* parent = &root->transform();

    // First child of the root, so everything created after it is drawn over the HUD.
    engine::RectTransform* hud = ui::MakeStretched("HUD", parent);
    auto* hudUi = hud->gameObject().AddComponent<HudUI>();
    BuildHud(*hudUi, cardTints);

    // The hint belongs to the play area: a dialog opened over the menu covers it.
    engine::RectTransform* hint = ui::MakeRect("InGameTutorial", parent, {0.5f, 0.22f}, {0.5f, 0.22f}, {800, 120});
    engine::Text* hintText = ui::AddText(*hint, "", 72);
    // The hint only has a way out: over 0.25 seconds it swells to 1.1 at 0.075 seconds and then
    // shrinks to 0. There is no "Show" trigger in this controller.
    engine::Animator* hintAnimator = ui::AddAnimator(hint->gameObject(), MakeController("Hint", {{"Hide", 0.25f}}));
    // Hidden and with empty text at first; GameUI receives the object, the animator and the text
    // below to work with.
    hint->gameObject().SetActive(false);


    // Each line adds a page and passes it straight on to be filled. The order of the lines sets
    // which page covers which when two are open, so moving a line changes the layering.
    BuildMainMenu(*AddPage<MainMenu>("MainMenu", parent));
    BuildInPlayScreen(*AddPage<InGameScreen>("InGameScreen", parent));
    BuildBarUpgradeScreenLayout(*AddPage<BarUpgradeScreen>("BarUpgradeScreen", parent));
    BuildLevelCompleteContent(*AddPage<LevelCompleteScreen>("LevelCompleteScreen", parent));
    BuildGameOverContent(*AddPage<GameOverScreen>("GameOverScreen", parent));
    BuildStageCompleteContent(*AddPage<StageCompleteScreen>("StageCompleteScreen", parent));
    BuildLuckyWheelContent(*AddPage<RewardLuckyWheelScreen>("RewardLuckyWheelScreen", parent));
    BuildRandomOfferContent(*AddPage<RandomOfferScreen>("RandomOfferScreen", parent));
    BuildRewardContent(*AddPage<RewardScreen>("RewardScreen", parent));
    BuildCustomizeContent(*AddPage<CustomizeScreen>("CustomizeScreen", parent));
    BuildInventoryContent(*AddPage<InventoryScreen>("InventoryScreen", parent));
    BuildOptionsScreen(*AddPage<OptionsScreen>("OptionsScreen", parent));
    BuildExitGameScreen(*AddPage<ExitGameScreen>("ExitGameScreen", parent));
    BuildRateUsScreen(*AddPage<RateUsScreen>("RateUsScreen", parent));
    AddPage<ShopScreen>("ShopScreen", parent);

    // Created after the pages, so the counter stays visible over an open one; the shutter comes
    // next and covers both.
    CurrencyUI* currency = AddCurrency(parent);
    ShutterUI* shutter = AddShutter(parent);

    // The two clips mirror each other: "Show" goes from 0 to 1 and "Hide" from 1 back to 0, both
    // in 0.5 seconds.
    engine::Animator* transitionAnimator =
        ui::AddOverlay("Transition", parent, TRANSITION_COLOR, {{"Show", 0.5f, 0, 1}, {"Hide", 0.5f, 1, 0}});

    // Lies above the pages, the shutter and the transition. Its black at 0.4 alpha dims the screen
    // while the message can still be read on top.
    engine::RectTransform* blocker = ui::MakeStretched("InteractivityBlocker", parent);
    ui::AddImage(*blocker, "", Color{0, 0, 0, 0.4f});
    engine::RectTransform* blockerLabel = ui::MakeStretched("Text", &blocker->gameObject().transform());
    auto* interactivityBlocker = blocker->gameObject().AddComponent<InteractivityBlocker>();
    interactivityBlocker->blockerText = ui::AddText(*blockerLabel, "", 60);
    // Off from the start, since an active sheet of this size would cover the whole screen.
    blocker->gameObject().SetActive(false);

    // Placed after the blocker so that a scene fade hides that too; the debug tools follow and
    // stay above the fade.
    engine::Animator* fadeAnimator = ui::AddSceneFade(parent);
    BuildDebugTools(parent);
    BuildConsole();

    root->AddComponent<LevelLoopViewUI>();
    auto* gameUi = root->AddComponent<GameUI>();
    gameUi->interactivityBlocker = interactivityBlocker;
    gameUi->hud = hudUi;
    gameUi->fadeAnimator = fadeAnimator;
    gameUi->transitionAnimator = transitionAnimator;
    gameUi->shutterUI = shutter;
    gameUi->currency = currency;
    gameUi->inGameTutorial = &hint->gameObject();
    gameUi->tutorialAnimator = hintAnimator;
    gameUi->inGameTutorialText = hintText;
    // This rect is what the canvas lookup set in RegisterGameScene returns, so interface parts
    // that follow world points get no canvas until it is assigned.
    gameUi->canvasRect = root->GetComponent<engine::RectTransform>();
    gameUi->canvas = canvas;
    gameUi->graphicRaycaster = raycaster;
    // Play reaches the screen only through its view, which this UI root is.
    The::playView = gameUi;
    return gameUi;
}

// Must run before one of these templates is instantiated. The in-play templates are not among
// them, as BuildGameUi registers those itself.
void RegisterGameUiTemplates() {
    RegisterBarUiTemplates();
    RegisterLevelCompleteTemplates();
    RegisterCustomizeTemplates();
    RegisterLuckyBoxTemplates();
    // The builder captures nothing and works only on the root it is given, so it can run at any
    // later time.
    engine::Templates::Register(UI_COIN_TEMPLATE, [](engine::SceneObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->sizeDelta = {70, 70};
        auto* image = root.AddComponent<engine::Image>();
        image->sprite = "ui_coin";
        // A coin drawn over a button lets the press through to it.
        image->raycastTarget = false;
    });
}

}  // namespace content
