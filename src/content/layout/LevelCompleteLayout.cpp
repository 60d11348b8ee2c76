/*
 * Builds the UI trees of the level-complete and game-over pages and stores pointers to the made
 * pieces in the screens' fields, which is how the screens reach them later. Small helpers make a
 * label, a button, a star, a rating bar and the progression strip, and the two build functions
 * place them on their page. Templates are found by name: the order card's must be registered
 * before the level-complete page is built, or the page goes without the card. Some pieces share
 * the same place on the page, so which of them start hidden matters. Clicks return to the screens
 * through listeners that hold a checked reference.
 */
#include "content/layout/LevelCompleteLayout.h"
#include "content/layout/InPlayLayout.h"
#include "ui/StageProgressionUI.h"

#include <string>

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "content/layout/LevelRewardLayout.h"
#include "content/layout/LuckyBoxLayout.h"
#include "foundation/WatchAdButton.h"
#include "platform/Animator.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "progression/LevelUnlockProgression.h"
#include "progression/RatingWidgets.h"
#include "ui/CustomerLuckyBox.h"
#include "ui/GameOverScreen.h"
#include "ui/LevelCompleteScreen.h"

namespace content {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

const Color PANEL_COLOR{0.16f, 0.1f, 0.28f, 0.92f};
const Color BAR_BACK_COLOR{0.1f, 0.06f, 0.18f, 1.0f};
const Color BAR_FILL_COLOR{0.99f, 0.78f, 0.15f, 1.0f};
const Color BUTTON_COLOR{0.13f, 0.55f, 0.22f, 1.0f};
const Color BUBBLE_COLOR{1.0f, 1.0f, 1.0f, 0.95f};
const Color TEXT_DARK{0.15f, 0.1f, 0.2f, 1.0f};
const Color GLASS_COLOR{0.6f, 0.85f, 1.0f, 0.9f};
const Color JUICE_COLOR{0.98f, 0.55f, 0.2f, 1.0f};
// Width of a rating bar's root, header and track alike. Measured from the track's left edge, half
// progress lies at x = 300.
constexpr float BAR_LENGTH = 600;

using ui::Centered;
using ui::Of;

// Centres the text in its box and returns the component, so a caller can change what differs, as
// the speech bubble does with the colour.
engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position,
                    const std::string& text, int fontSize) {
    engine::Text* label = ui::AddText(*Centered(name, parent, size, position), text, fontSize);
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

// B can be a component type other than Button as long as it has a `targetGraphic`; that is how the
// claim button becomes a WatchAdButton with the same look. No click listener is attached here, so
// callers add their own to the returned button.
template <class B = engine::Button>
B* MakeButton(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position,
              const std::string& caption, engine::Text** captionOut = nullptr) {
    RectTransform* rect = Centered(name, parent, size, position);
    engine::Image* image = ui::AddImage(*rect, "ui_button", BUTTON_COLOR);
    auto* button = rect->gameObject().AddComponent<B>();
    button->targetGraphic = image;
    engine::Text* text = Label("Text", Of(rect), size, {0, 0}, caption, 56);
    // The caption is as large as the button itself, so it is taken out of pointer hits and leaves
    // them to the image behind it.
    text->raycastTarget = false;
    if (captionOut) *captionOut = text;
    return button;
}

// Makes one bar: a header above a track, with the fill, the coin start point and the marker as
// children of the track, so they move with it. The number of `type` goes into the object's name
// and keeps the sibling bars apart.
RatingProgressBar* MakeBar(LevelCompleteScreen& screen, engine::Transform* parent, RatingProgressBar::RatingType type,
                           float y) {
    RectTransform* root = Centered("RatingBar" + std::to_string(static_cast<int>(type)), parent, {BAR_LENGTH, 120}, {0, y});
    auto* bar = root->gameObject().AddComponent<RatingProgressBar>();
    bar->type = type;
    bar->screen = &screen;
    bar->emptyStar = "rating_star_empty";
    bar->filledStar = "rating_star_full";
    bar->header = Label("Header", Of(root), {BAR_LENGTH, 50}, {0, 45}, "", 40);

    // With anchors and pivot at the left middle, the track's left edge stays on the root's left
    // edge, and a change of width would extend it to the right only.
    RectTransform* back = ui::MakeRect("Bar", Of(root), {0, 0.5f}, {0, 0.5f}, {BAR_LENGTH, 40});
    back->pivot = {0, 0.5f};
    back->SetAnchoredPosition({0, -15});
    ui::AddImage(*back, "ui_bar_back", BAR_BACK_COLOR);
    bar->barRectTransform = back;
    RectTransform* fillRect = ui::MakeStretched("Fill", Of(back));
    engine::Image* fill = ui::AddImage(*fillRect, "ui_bar_fill", BAR_FILL_COLOR);
    // A Filled image is cut off by its fill amount instead of being resized, so the rect can stay
    // stretched over the whole track at any progress.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    bar->barFill = fill;

    // Anchored to the track's left edge, as is the marker below, so an anchored x is a distance
    // along the bar: 0 is its start and 600 its end.
    RectTransform* coinStart = ui::MakeRect("CoinStart", Of(back), {0, 0.5f}, {0, 0.5f}, {10, 10});
    bar->coinStartPoint = coinStart;
    RectTransform* marker = ui::MakeRect("Marker", Of(back), {0, 0.5f}, {0, 0.5f}, {70, 70});
    bar->markerRectTransform = marker;
    // Reads the sprite name back from the bar, so `emptyStar` has to be assigned before this line.
    bar->markerImage = ui::AddImage(*marker, bar->emptyStar, Color::white());
    bar->markerAnimator = ui::AddAnimator(marker->gameObject(), MakeController("RatingMarker", {{"Pop", 0.3f}}));
    return bar;
}

// Indices 0, 1 and 2 give x = -180, 0 and 180, which puts index 1 in the middle and leaves 30
// between stars 150 wide. The full star is a separate child over the empty picture, so switching
// that one object changes the star's look.
RatingStar* MakeStar(engine::Transform* parent, int index) {
    RectTransform* rect = Centered("Star" + std::to_string(index), parent, {150, 150}, {(index - 1) * 180.0f, 330});
    ui::AddImage(*rect, "rating_bigstar_empty", Color::white());
    auto* star = rect->gameObject().AddComponent<RatingStar>();
    RectTransform* filled = ui::MakeStretched("Filled", Of(rect));
    ui::AddImage(*filled, "rating_bigstar_full", Color::white());
    star->filledStar = &filled->gameObject();
    star->animator = ui::AddAnimator(rect->gameObject(), MakeController("RatingStar", {{"Pop", 0.35f}}));
    return star;
}

// Builds the row of glasses and the reward to its right. Glasses are appended from left to right,
// so an index into `glasses` is also a place in the row.
LevelUnlockProgression* MakeStrip(engine::Transform* parent) {
    RectTransform* root = Centered("LevelUnlockProgression", parent, {1000, 360}, {0, 150});
    auto* strip = root->gameObject().AddComponent<LevelUnlockProgression>();
    strip->animator = ui::AddAnimator(root->gameObject(),
                                      MakeController("Progression", {{"Open", 0.4f}, {"Close", 0.5f}}));
    // Only the name is kept, so the template has to be registered by the time a badge is made from
    // it.
    strip->progressionOnGlassTemplate = PROGRESSION_ON_GLASS_TEMPLATE;
    constexpr float GAP = 72;
    for (int i = 0; i < LevelUnlockProgression::PROGRESSION_LENGTH; ++i) {
        // Subtracting (length - 1) / 2 centres the row on x = -60 for any length, and that shift
        // to the left leaves room for the reward at x = 440. A row of five, for example, would run
        // from -2 * 72 - 60 = -204 to 2 * 72 - 60 = 84. Slots 60 wide in steps of 72 leave gaps of
        // 12.
        RectTransform* slot = Centered("Glass" + std::to_string(i), Of(root), {60, 90},
                                       {(i - (LevelUnlockProgression::PROGRESSION_LENGTH - 1) * 0.5f) * GAP - 60, 0});
        auto* glass = slot->gameObject().AddComponent<UIProgressionGlass>();
        glass->animator = ui::AddAnimator(slot->gameObject(), MakeController("ProgressionGlass", {{"Pop", 0.3f}}));
        RectTransform* body = ui::MakeStretched("Body", Of(slot));
        ui::AddImage(*body, "progression_glass", GLASS_COLOR);
        // The juice is a child of the body, so scaling or moving the body carries it along; the
        // drops hang on the slot and stay put.
        RectTransform* fillRect = ui::MakeStretched("Fill", Of(body));
        engine::Image* fill = ui::AddImage(*fillRect, "progression_glass_fill", JUICE_COLOR);
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Vertical;
        glass->glassFill = fill;
        RectTransform* drops = Centered("DueDrops", Of(slot), {60, 60}, {0, 60});
        ui::AddImage(*drops, "progression_drops", JUICE_COLOR);
        drops->gameObject().SetActive(false);
        glass->dueDrops = &drops->gameObject();
        glass->childRects = {body};
        strip->glasses.emplace_back(glass);
    }
    RectTransform* reward = Centered("Reward", Of(root), {160, 160}, {440, 0});
    // Made before the icon, so that the icon as the later sibling is drawn over the rays.
    RectTransform* rays = ui::MakeStretched("Rays", Of(reward));
    ui::AddImage(*rays, "progression_rays", Color::white())->raycastTarget = false;
    strip->rewardRaysAnimator = ui::AddAnimator(rays->gameObject(), RaysController(0.6f));
    RectTransform* icon = ui::MakeStretched("Icon", Of(reward));
    strip->rewardIcon = ui::AddImage(*icon, "", Color::white());
    strip->moneyText = Label("Money", Of(reward), {200, 60}, {0, -110}, "", 44);
    strip->rewardPoint = reward;
    return strip;
}

}  // namespace

// Meant to run once per screen: stars and bars are appended without clearing the lists, so a
// second call would double both the entries and the objects. Several steps read fields stored by
// earlier ones, so moving a step needs care.
void BuildLevelCompleteContent(LevelCompleteScreen& screen) {
    engine::Transform* page = &screen.transform();
    screen.levelHeader = Label("LevelHeader", page, {900, 120}, {0, 760}, "LEVEL 1", 90);

    // Rating: the three big stars and the three bars.
    RectTransform* rating = Centered("RatingContent", page, {900, 900}, {0, 60});
    ui::AddImage(*rating, "ui_panel", PANEL_COLOR);
    screen.ratingContent = &rating->gameObject();
    screen.ratingAnimator = ui::AddAnimator(rating->gameObject(), MakeController("Rating", {{"Open", 0.3f}, {"Close", 0.5f}}));
    for (int i = 0; i < 3; ++i) screen.ratingStars.emplace_back(MakeStar(Of(rating), i));
    // The bars are appended from top to bottom in the order Color, Decor, Fill. Their centres are
    // 160 apart and each is 120 high, which leaves 40 between them.
    screen.ratingBars.emplace_back(MakeBar(screen, Of(rating), RatingProgressBar::RatingType::Color, 120));
    screen.ratingBars.emplace_back(MakeBar(screen, Of(rating), RatingProgressBar::RatingType::Decor, -40));
    screen.ratingBars.emplace_back(MakeBar(screen, Of(rating), RatingProgressBar::RatingType::Fill, -200));
    // The served order's card, at the panel's top left.
    if (engine::SceneObject* card = engine::Templates::Instantiate(ORDER_CARD_TEMPLATE, Of(rating))) {
        card->name = "GlassCard";
        if (auto* rect = card->GetComponent<RectTransform>()) {
            // Both anchors sit on the panel's top-left corner, so the position below reads as 150
            // to the right and 170 down from that corner.
            rect->anchorMin = {0, 1};
            rect->anchorMax = {0, 1};
            rect->SetAnchoredPosition({150, -170});
        }
        // When the template yields no object, this block is skipped and `glassCard` is never
        // assigned here, so code using the field has to allow for an empty one.
        screen.glassCard = card->GetComponent<StageUIElement>();
        card->SetActive(false);
    }

    // The money earned, counted up over the rating.
    screen.moneyEarned = Label("MoneyEarned", page, {500, 120}, {0, -470}, "0", 96);
    // It lies on the scene, whose colours change with the customer: a dark rim keeps it readable.
    screen.moneyEarned->gameObject().AddComponent<engine::Outline>();

    RectTransform* score = Centered("ScoreContent", page, {900, 300}, {0, -300});
    screen.scoreContent = &score->gameObject();
    RectTransform* rewardComplete = Centered("RewardCompleteContent", page, {900, 600}, {0, 0});
    screen.rewardCompleteContent = &rewardComplete->gameObject();
    screen.customerLuckyBox = BuildLuckyBoxContent(*page);
    // This is the object that carries the box component and it comes back inactive, so activating
    // `luckyBoxContent` is what reveals the stage.
    screen.luckyBoxContent = &screen.customerLuckyBox->gameObject();

    // The customer's speech bubble.
    RectTransform* bubble = Centered("Phrase", page, {620, 200}, {120, 560});
    ui::AddImage(*bubble, "ui_speech_bubble", BUBBLE_COLOR);
    screen.phraseAnimator = ui::AddAnimator(bubble->gameObject(), MakeController("Phrase", {{"Open", 0.3f}, {"Hide", 0.3f}}));
    screen.clientPhraseText = Label("Text", Of(bubble), {580, 180}, {0, 0}, "", 52);
    screen.clientPhraseText->color = TEXT_DARK;

    screen.levelUnlockProgression = MakeStrip(page);

    engine::Text* continueText = nullptr;
    engine::Button* next = MakeButton("ContinueButton", page, {520, 160}, {0, -720}, "CONTINUE", &continueText);
    // The listener holds an engine::Ref and tests it at the click, so a click that finds the Ref
    // empty does nothing.
    next->onClick.AddListener([ref = engine::Ref<LevelCompleteScreen>(&screen)] {
        if (ref) ref->ContinueButton();
    });
    screen.continueButton = next;
    screen.continueButtonText = continueText;
    // Spans y from -930 to -830 while Continue spans -800 to -640, so the two can be shown
    // together without touching.
    engine::Button* noThanks = MakeButton("NoThanksButton", page, {360, 100}, {0, -880}, "NO, THANKS");
    noThanks->onClick.AddListener([ref = engine::Ref<LevelCompleteScreen>(&screen)] {
        if (ref) ref->NoThanksButton();
    });
    screen.noThanksButton = noThanks;
    // Its bottom edge at y = -640 just meets the top of Continue. No listener is added here,
    // because BuildLevelRewardContent binds this button.
    auto* claim = MakeButton<WatchAdButton>("ClaimButton", page, {520, 160}, {0, -560}, "CLAIM");
    claim->adKey = "ad_rewarded_claim_level_reward";
    screen.claimButton = claim;
    screen.claimButtonObject = &claim->gameObject();
    // Lies exactly where NoThanksButton's centre is, so showing both at once would stack them. The
    // screen keeps the object rather than the button component.
    screen.skipButtonObject = &MakeButton("SkipButton", page, {300, 100}, {0, -880}, "SKIP")->gameObject();
    RectTransform* glow = Centered("Glow", page, {700, 700}, {0, 100});
    // The glow is wide decoration made after the panels, so it must not take the pointer hits
    // meant for what it covers.
    ui::AddImage(*glow, "ui_glow", Color::white())->raycastTarget = false;
    screen.glowObject = &glow->gameObject();

    RectTransform* promo = Centered("TovPromo", page, {900, 220}, {0, -140});
    screen.tovPromo = promo->gameObject().AddComponent<engine::PelmoraPromoPanel>();
    promo->gameObject().SetActive(false);
    // Has to follow the button code above, since it binds the skip and claim buttons that are
    // stored in the screen there.
    BuildLevelRewardContent(screen);
}

// One button serves for both restarting and continuing: its two captions lie on the same rectangle
// and the click calls ContinueButton whichever of them is showing.
void BuildGameOverContent(GameOverScreen& screen) {
    engine::Transform* page = &screen.transform();
    RectTransform* panel = Centered("Panel", page, {900, 700}, {0, 100});
    ui::AddImage(*panel, "ui_panel", PANEL_COLOR);
    screen.loseText = Label("LoseText", Of(panel), {860, 300}, {0, 120}, "", 80);
    RectTransform* rect = Centered("RestartButton", page, {560, 170}, {0, -520});
    engine::Image* image = ui::AddImage(*rect, "ui_button", BUTTON_COLOR);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->onClick.AddListener([ref = engine::Ref<GameOverScreen>(&screen)] {
        if (ref) ref->ContinueButton();
    });
    screen.buttonRestartText = Label("RestartText", Of(rect), {560, 170}, {0, 0}, "RESTART", 60);
    screen.buttonContinueText = Label("ContinueText", Of(rect), {560, 170}, {0, 0}, "CONTINUE", 60);
    // The captions would print over each other if both were active, so the page starts with the
    // restart one alone.
    screen.buttonContinueText->gameObject().SetActive(false);
}

// The builder captures nothing and works only on the root it is given, so every badge gets its own
// parts and its own controller.
void RegisterLevelCompleteTemplates() {
    engine::Templates::Register(PROGRESSION_ON_GLASS_TEMPLATE, [](engine::SceneObject& root) {
        auto* rect = root.AddComponent<RectTransform>();
        rect->sizeDelta = {80, 80};
        rect->SetAnchoredPosition({0, 80});
        auto* badge = root.AddComponent<ProgressionOnGlass>();
        RectTransform* rays = ui::MakeStretched("Rays", &root.transform());
        badge->rays = ui::AddImage(*rays, "progression_rays", Color::white());
        // Both wheel pictures hang under this one holder, so they can be hidden together through
        // `wheel` or switched one by one.
        RectTransform* wheel = ui::MakeStretched("Wheel", &root.transform());
        badge->wheel = &wheel->gameObject();
        RectTransform* normal = ui::MakeStretched("WheelNormal", Of(wheel));
        badge->wheelNormal = ui::AddImage(*normal, "icon_wheel", Color::white());
        RectTransform* plus = ui::MakeStretched("WheelPlus", Of(wheel));
        badge->wheelPlus = ui::AddImage(*plus, "icon_wheel_plus", Color::white());
        RectTransform* check = ui::MakeStretched("Check", &root.transform());
        badge->check = ui::AddImage(*check, "progression_check", Color::white());
        // The clip name must be the same here and in SetMotion. Both curves end at 0.8, the clip's
        // length, with scale 1 and angle 0, so the badge finishes in its resting pose.
        auto badgeController = MakeController("ProgressionOnGlass", {{"Unlock Wheel", 0.8f}});
        // The badge swells and wobbles as the wheel unlocks.
        SetMotion(*badgeController, "Unlock Wheel",
                  {{engine::AnimatedProperty::Scale, Keys({{0, 1}, {0.3f, 1.4f}, {0.8f, 1}}), "", true},
                   {engine::AnimatedProperty::RotationZ, Keys({{0, 0}, {0.2f, 15}, {0.4f, -15}, {0.6f, 8}, {0.8f, 0}}), "", true}});
        badge->animator = ui::AddAnimator(root, badgeController);
    });
}

}  // namespace content
