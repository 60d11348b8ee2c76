/*
 * Builds the lucky wheel page's headers, customer phrase, free-spin counter and four buttons, and
 * hands each piece to the screen's fields; the wheel itself is not made here. The buttons come
 * from one helper that gives them a fading animator and leaves them inactive, so the screen has to
 * activate a button before its opening clip can be seen. Clicks go straight to the screen's
 * OnClick methods through a checked reference.
 */
#include "content/layout/LuckyWheelLayout.h"

#include <string>

#include "content/Controllers.h"
#include "content/UiBuild.h"
#include "data/PelmoraApp.h"
#include "foundation/WatchAdButton.h"
#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/RewardLuckyWheelScreen.h"

namespace content {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

const Color BUTTON_COLOR{0.08f, 0.42f, 0.15f, 1.0f};
const Color AD_BUTTON_COLOR{0.98f, 0.62f, 0.1f, 1.0f};
const Color HEADER_COLOR{1.0f, 0.86f, 0.2f, 1.0f};
const Color HEADER_PLATE_COLOR{0.16f, 0.12f, 0.3f, 1.0f};
const Color MEGA_HEADER_COLOR{0.98f, 0.5f, 0.98f, 1.0f};
const Color BUBBLE_COLOR{1.0f, 1.0f, 1.0f, 0.95f};
constexpr float BUTTON_TIME = 0.25f;

using ui::Centered;
using ui::Of;

// A button with its caption and an animator of the given clips.
template <class B = engine::Button>
B* MakeButton(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position,
              const std::string& caption, Color color, engine::Animator** animator,
              std::initializer_list<std::pair<const char*, float>> clips) {
    // The name serves both the scene object and its animator controller, and B needs a
    // `targetGraphic` to work here.
    RectTransform* rect = Centered(name, parent, size, position);
    engine::Image* image = ui::AddImage(*rect, "ui_button", color);
    auto* button = rect->gameObject().AddComponent<B>();
    button->targetGraphic = image;
    ui::AddText(*ui::MakeStretched("Text", Of(rect)), caption, 60);
    // A button closed by its animation stays in the hierarchy: it fades out so that it is not
    // left on screen looking pressable while the screen ignores it.
    rect->gameObject().AddComponent<engine::CanvasGroup>();
    auto controller = MakeController(name, clips);
    // Buttons use either Open and Close or Show and Hide, and both pairs are tried on every
    // controller. AddCanvasFade therefore also gets names that the controller lacks, and has to
    // keep accepting them.
    for (const char* shown : {"Open", "Show"}) AddCanvasFade(*controller, shown, 0.0f, 1.0f);
    for (const char* hidden : {"Close", "Hide"}) AddCanvasFade(*controller, hidden, 1.0f, 0.0f);
    *animator = ui::AddAnimator(rect->gameObject(), controller);
    // Hidden only once everything is attached. The fade clips change opacity alone, so this active
    // flag is a separate switch that the screen must set.
    rect->gameObject().SetActive(false);
    return button;
}

}  // namespace

void BuildLuckyWheelContent(RewardLuckyWheelScreen& screen) {
    engine::Transform* page = &screen.gameObject().transform();
    const engine::Ref<RewardLuckyWheelScreen> ref(&screen);
    // MakeButton receives a view of these two pairs, not a copy. Their storage lasts until this
    // function returns, so the list must not be kept for later use.
    const auto openClose = {std::pair<const char*, float>{"Open", BUTTON_TIME}, {"Close", BUTTON_TIME}};

    // The wheel's name sits on a plate of its own over the level-complete page's level label
    // (which stays under the wheel), below the money counter.
    RectTransform* plate = Centered("HeaderPlate", page, {960, 150}, {0, 760});
    ui::AddImage(*plate, "ui_panel", HEADER_PLATE_COLOR)->raycastTarget = false;
    // Whole at once, not faded in with the page, so the label under it never shows through.
    plate->gameObject().AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    RectTransform* header = Centered("NormalHeader", page, {900, 100}, {0, 760});
    ui::AddText(*header, "LUCKY WHEEL", 84)->color = HEADER_COLOR;
    screen.normalHeader = &header->gameObject();
    // Shares its place with the normal header, so only one of the two may be active; the page
    // starts with the normal one.
    RectTransform* megaHeader = Centered("MegaHeader", page, {900, 100}, {0, 760});
    ui::AddText(*megaHeader, "MEGA WHEEL", 88)->color = MEGA_HEADER_COLOR;
    screen.megaHeader = &megaHeader->gameObject();
    megaHeader->gameObject().SetActive(false);

    RectTransform* phrase = Centered("CustomerPhrase", page, {640, 200}, {-160, 560});
    ui::AddImage(*phrase, "ui_bubble", BUBBLE_COLOR)->raycastTarget = false;
    ui::AddText(*ui::MakeStretched("Text", Of(phrase)), "", 50)->color = Color::black();
    screen.customerPhraseAnimator =
        ui::AddAnimator(phrase->gameObject(), MakeController("LuckyWheelPhrase", {{"Show", 0.3f}, {"Hide", 0.3f}}));
    phrase->gameObject().SetActive(false);

    RectTransform* counter = Centered("FreeSpinCounter", page, {600, 120}, {0, 600});
    screen.freeSpinNumberText = ui::AddText(*counter, "", 80);
    screen.freeSpinTextGroupAnimator = ui::AddAnimator(
        counter->gameObject(), MakeController("FreeSpinCounter", {{"Open", BUTTON_TIME}, {"Close", BUTTON_TIME}, {"Pop", 0.2f}}));
    counter->gameObject().SetActive(false);

    // Has no graphic: the screen gets it purely as a position on the page.
    screen.moneySourcePoint = Centered("MoneySource", page, {10, 10}, {0, 0});

    // The buttons have places of their own: a button closed by its animation stays in the
    // hierarchy, and must not lie over the one offered next.
    engine::Animator* animator = nullptr;
    auto* spin = MakeButton("SpinButton", page, {520, 150}, {0, -620}, "SPIN", BUTTON_COLOR, &animator, openClose);
    spin->onClick.AddListener([ref] {
        if (ref) ref->SpinButton_OnClick();
    });
    screen.spinButton = spin;
    // The local `animator` is overwritten by the next MakeButton call, so it has to be stored in
    // the screen before that call.
    screen.spinButtonAnimator = animator;

    // Claim, Spin and Spin Again are centred at y = -460, -620 and -780. With a height of 150 in
    // steps of 160, they keep 10 between them.
    auto* claim = MakeButton("ClaimButton", page, {520, 150}, {0, -460}, "CLAIM", BUTTON_COLOR, &animator, openClose);
    claim->onClick.AddListener([ref] {
        if (ref) ref->ClaimButton_OnClick();
    });
    screen.claimButton = claim;
    screen.claimButtonAnimator = animator;

    auto* spinAd = MakeButton<WatchAdButton>("SpinAdButton", page, {560, 150}, {0, -780}, "SPIN AGAIN", AD_BUTTON_COLOR,
                                             &animator, openClose);
    spinAd->adKey = PelmoraApp::AD_REWARDED_SPIN_REWARD_LUCKY_WHEEL;
    // The loading picture and the advert badge below take the same spot near the button's right
    // edge: centred at 220 and 80 wide, they end at 260 of the half width 280. WatchAdButton gets
    // them as two separate holders.
    RectTransform* loading = Centered("Loading", Of(spinAd->GetComponent<RectTransform>()), {80, 80}, {220, 0});
    ui::AddImage(*loading, "ui_loading", Color::white())->raycastTarget = false;
    spinAd->loadingHolder = &loading->gameObject();
    RectTransform* badge = Centered("AdBadge", Of(spinAd->GetComponent<RectTransform>()), {80, 80}, {220, 0});
    ui::AddImage(*badge, "ui_watch_ad", Color::white())->raycastTarget = false;
    spinAd->contentHolder = &badge->gameObject();
    spinAd->onClick.AddListener([ref] {
        if (ref) ref->SpinAdButton_OnClick();
    });
    screen.spinAdButton = spinAd;
    screen.spinAdButtonAnimator = animator;

    // The fully transparent colour leaves just the caption visible, while the image remains the
    // button's target graphic. This button plays Show and Hide instead of Open and Close, so its
    // animator must be driven by those names.
    auto* noThanks = MakeButton("NoThanksButton", page, {420, 100}, {0, -900}, "NO, THANKS", Color{0, 0, 0, 0},
                                &animator, {{"Show", BUTTON_TIME}, {"Hide", BUTTON_TIME}});
    noThanks->onClick.AddListener([ref] {
        if (ref) ref->NoThanksButton_OnClick();
    });
    screen.noThanksButton = noThanks;
    screen.noThanksButtonAnimator = animator;
}

}  // namespace content
