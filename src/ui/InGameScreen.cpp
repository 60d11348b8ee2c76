/*
 * Runs the page shown during play: choice panels that appear after a delay, the mark that grades a
 * blend, the stage header, the button that discards the cocktail, and the timing bar for placing a
 * decoration. The bar needs its calls in order: SetupDecorationPointerBar works out the travel and
 * places the target zone, StartDecorationPointerSequence sets the pointer moving, and
 * SetDecorationToPointerPosition stops it and stores the result in GameLogic, where the perfect
 * check reads it. Waits and animations run as coroutines on the page, which test their objects
 * again after waiting.
 */
#include "ui/InGameScreen.h"

#include <cmath>
#include <functional>

#include "data/CatalogueSounds.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "foundation/CollectionExt.h"
#include "foundation/GameEffect.h"
#include "foundation/QuorvelMath.h"
#include "foundation/SaferInterstitials.h"
#include "foundation/ShowObject.h"
#include "foundation/Vibration.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/Customer.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLevel.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/World.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "ui/SelectionWidgets.h"
#include "ui/Touchable.h"

using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;

const int InGameScreen::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int InGameScreen::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int InGameScreen::POINTER_STOP_TRIGGER = engine::Animator::StringToHash("PointerStop");
const int InGameScreen::OPEN_BUTTON_TRIGGER = engine::Animator::StringToHash("Open");
const int InGameScreen::CLOSE_BUTTON_TRIGGER = engine::Animator::StringToHash("Close");

namespace {
// With no world or no customer the rules for a normal customer apply, so rotten goods then count
// as bad.
CustomerType ServedCustomerType() {
    World* world = The::world.Get();
    return world && world->customer ? world->customer->customerType : CustomerType::Normal;
}

// Shows an object through its "Show" trigger when it is already up, else by activating it.
void ShowThrough(engine::Animator* animator, int trigger) {
    if (!animator) return;
    if (animator->gameObject().activeInHierarchy()) {
        animator->SetTrigger(trigger);
    } else {
        animator->gameObject().SetActive(true);
    }
}
}  // namespace

// Leftovers of the last round are hidden before the base class opens the page, so they do not show
// up in its opening.
void InGameScreen::Open(bool useAnimation, bool setPreviousMenu) {
    objects::Show(decorPointerAnimator, false);
    if (painVignette) painVignette->SetActive(false);
    if (blendProgressObject) blendProgressObject->SetActive(false);
    objects::Show(completeHeaderText, false);
    MenuScreen::Open(useAnimation, setPreviousMenu);
    // Comes after the base Open because the call does nothing while the page's object is inactive.
    ShowDeleteCocktailButton();
}

// The delay and the action are taken by value because the coroutine outlives the call that made
// it; references would dangle after the first wait. A delay of zero or less skips the wait.
engine::Sequence InGameScreen::AfterDelay(float delay, std::function<void()> action) {
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    action();
}

void InGameScreen::ShowBlendableSelect(float delay, bool randomizeList) {
    if (!blendableSelect) return;
    // The panel is filled at once and only its appearance waits. The lambda holds its own
    // reference and tests it again when the delay is over.
    blendableSelect->Setup(randomizeList);
    StartCoroutine(AfterDelay(delay, [select = blendableSelect] {
        if (select) select->Show();
    }));
}

void InGameScreen::ShowGlassSelect(float delay) {
    if (!glassSelect) return;
    glassSelect->Setup();
    StartCoroutine(AfterDelay(delay, [select = glassSelect] {
        if (select) select->Show();
    }));
}

void InGameScreen::ShowEffectSelect(float delay) {
    if (!effectSelect) return;
    // Setup has to run before the test below, so that the answer belongs to the present choice and
    // not to an earlier one.
    effectSelect->Setup();
    // Nothing can be taken or bought: the level end skips the choice.
    if (effectSelect->nothingToChoose) return;
    StartCoroutine(AfterDelay(delay, [select = effectSelect] {
        if (select) select->Show();
    }));
}

void InGameScreen::ShowDecorationSelect(float delay) {
    if (!decorationSelect) return;
    decorationSelect->Setup();
    StartCoroutine(AfterDelay(delay, [this, select = decorationSelect] {
        if (!select) return;
        select->Show();
        // The pointer appears together with the panel, after the same delay, and not at all if the
        // panel has gone.
        ShowDecorationPointer();
    }));
}

// ---- the grade mark ----

BlendGrade InGameScreen::GradeFor(float p) {
    // Rottenness is tested before the amount, so even a perfect cut can be graded Rotten.
    const CustomerType customer = ServedCustomerType();
    BlendableObject* blendable = The::blendable.Get();
    const Vegetable* current = blendable ? blendable->sourceBlendable.get() : nullptr;
    if (current) {
        // The two customers judge in opposite ways. Normal rejects a rotten instance; Frank
        // rejects a fresh one, but only if that vegetable has a rotten skin to offer. For other
        // customer types the amount alone decides.
        const bool rottenForNormal = customer == CustomerType::Normal && current->isInstanceRotten;
        const bool rottenForFrank =
            customer == CustomerType::Frank && current->HasRottenSkin() && !current->isInstanceRotten;
        if (rottenForNormal || rottenForFrank) return BlendGrade::Rotten;
    }
    if (p >= 1.0f) return BlendGrade::Perfect;
    if (p >= PelmoraGameConfig::Current().blendGreat) return BlendGrade::Great;
    // There is no lower grade, so an amount below blendGood is also graded Good.
    return BlendGrade::Good;
}

bool InGameScreen::ShowsPercentage(BlendGrade grade, float p) {
    // The percentage is left out for rotten and perfect blends and below blendGood, where the mark
    // shows its word alone.
    return grade != BlendGrade::Rotten && PelmoraGameConfig::Current().blendGood <= p && p < 1.0f;
}

void InGameScreen::SetMarkColors(const TextColors& colors) {
    if (textShadow) textShadow->effectColor = colors.shadowColor;
    if (progressShadow) progressShadow->effectColor = colors.shadowColor;
    if (textOutline) textOutline->effectColor = colors.outlineColor;
    if (progressOutline) progressOutline->effectColor = colors.outlineColor;
}

// The grade, the percentage and the sound all follow from p; the first amount plays no part.
void InGameScreen::ShowBlendMark(float /*unclampedCutAmount*/, float p, float hideDelay) {
    ResourceManager* resources = The::resources.Get();
    const BlendGrade grade = GradeFor(p);
    std::string text;
    // The stronger haptic is the default, and only the Good case lowers it.
    HapticTypes haptic = HapticTypes::MediumImpact;
    switch (grade) {
        case BlendGrade::Rotten:
            SetMarkColors(badColors);
            if (resources) {
                const auto& phrases = ServedCustomerType() == CustomerType::Frank ? resources->phrases.frankRottenBlendables
                                                                                  : resources->phrases.rottenBlendables;
                text = CollectionExt::GetRandomOrDefault(phrases);
            }
            PlayCatalogueSound(&ResourceManager::Sounds::rottenBlend);
            break;
        case BlendGrade::Perfect:
            SetMarkColors(perfectColors);
            text = "PERFECT!";
            PlayCatalogueSound(&ResourceManager::Sounds::perfectBlend);
            break;
        case BlendGrade::Great:
            SetMarkColors(greatColors);
            text = "GREAT!";
            PlayCatalogueSound(&ResourceManager::Sounds::greatBlend);
            break;
        case BlendGrade::Good:
            SetMarkColors(goodColors);
            text = "GOOD!";
            PlayCatalogueSound(&ResourceManager::Sounds::goodBlend);
            haptic = HapticTypes::LightImpact;
            break;
    }
    if (blendProgress) blendProgress->text = text;
    Vibration::VibrateDelayed(haptic, 0.25f, *this);

    if (blendProgressAmount) {
        const bool shown = ShowsPercentage(grade, p);
        blendProgressAmount->gameObject().SetActive(shown);
        // Rounding down keeps an imperfect blend from reading 100%: 0.996 gives 99%.
        if (shown) blendProgressAmount->text = std::to_string(engine::Mathf::FloorToInt(p * 100)) + "%";
    }
    StartCoroutine(SaluteNextFrame());

    if (blendProgressObject) {
        // A mark still up from the last blend is replayed through its trigger; a hidden one only
        // needs activating.
        if (blendProgressObject->activeInHierarchy()) {
            if (blendProgressAnimator) blendProgressAnimator->SetTrigger(SHOW_TRIGGER);
        } else {
            blendProgressObject->SetActive(true);
        }
    }
    // Called after the mark is up, so the delay counts from this blend.
    HideMark(hideDelay);
}

engine::Sequence InGameScreen::SaluteNextFrame() {
    co_yield nullptr;
    // The world is looked up after the frame's wait, not before it, so a world that went away in
    // between is noticed.
    World* world = The::world.Get();
    if (!world || !world->saluteBig) co_return;
    // Particle systems do not play on an inactive object, so activation has to come first.
    world->saluteBig->gameObject().SetActive(true);
    world->saluteBig->ForcePlayAllParticleSystems();
}

void InGameScreen::HideMark(float delay) {
    hideMarkCoroutine.Run(HideMarkSequence(delay));
}

engine::Sequence InGameScreen::HideMarkSequence(float delay) {
    // The object goes 0.17 s after the hide trigger, which leaves the animation time to run: with
    // a delay of 1 s the mark is gone after about 1.17 s.
    co_yield engine::WaitForSeconds{delay};
    if (blendProgressAnimator) blendProgressAnimator->SetTrigger(HIDE_TRIGGER);
    co_yield engine::WaitForSeconds{0.17f};
    if (blendProgressObject) blendProgressObject->SetActive(false);
}

// ---- the stage header ----

void InGameScreen::ShowCompleteHeader() {
    if (!completeHeaderText) return;
    completeHeaderText->gameObject().SetActive(true);
    World* world = The::world.Get();
    if (world && world->stage) completeHeaderText->text = world->stage->title;
    // Only the first completed glass decides which banner sound plays; with no glass at all,
    // rotten is false.
    const JuiceGlass* first = GameLogic::completedGlasses.empty() ? nullptr : GameLogic::completedGlasses.front().Get();
    const bool rotten = first && first->hasRottenVegetable;
    const CustomerType customer = ServedCustomerType();
    // Rotten is bad for Normal and good for Frank, so a fresh glass gives Frank the bad banner and
    // Normal the great one. Other customer types get the great one either way.
    const bool badBanner = (rotten && customer == CustomerType::Normal) || (!rotten && customer == CustomerType::Frank);
    PlayCatalogueSound(badBanner ? &ResourceManager::Sounds::rottenBlendBanner : &ResourceManager::Sounds::greatBlendBanner);
    if (completeHeaderAnimator) completeHeaderAnimator->SetTrigger(OPEN_BUTTON_TRIGGER);
}

void InGameScreen::HideCompleteHeader() {
    if (completeHeaderAnimator && completeHeaderAnimator->gameObject().activeInHierarchy())
        completeHeaderAnimator->SetTrigger(CLOSE_BUTTON_TRIGGER);
}

// ---- the delete-cocktail button ----

void InGameScreen::ShowDeleteCocktailButton() {
    // The flag keeps repeated calls from firing the opening animation again;
    // HideDeleteCocktailButton clears it.
    if (!gameObject().activeInHierarchy() || deleteCocktailShown || !deleteCocktailButtonAnimator) return;
    deleteCocktailShown = true;
    deleteCocktailButtonAnimator->gameObject().SetActive(true);
    // Hiding the button takes its touch away, so touch has to be given back each time it is shown.
    ui_touch::SetTouchable(deleteCocktailButtonAnimator->gameObject(), true);
    deleteCocktailButtonAnimator->SetTrigger(OPEN_BUTTON_TRIGGER);
}

void InGameScreen::HideDeleteCocktailButton() {
    if (!gameObject().activeInHierarchy() || !deleteCocktailShown) return;
    // Cleared even when the animator is missing, because the click handler relies on this flag to
    // decide whether the level may still be thrown away.
    deleteCocktailShown = false;
    if (!deleteCocktailButtonAnimator) return;
    // The button stays active while it closes, so touch is switched off first and a tap during the
    // animation has no effect.
    ui_touch::SetTouchable(deleteCocktailButtonAnimator->gameObject(), false);
    deleteCocktailButtonAnimator->SetTrigger(CLOSE_BUTTON_TRIGGER);
}

void InGameScreen::DeleteCocktailButton_OnClick() {
    // The callback may run after the page is gone, so it holds a reference that it can test.
    engine::Ref<InGameScreen> self(this);
    SaferInterstitials::ShowInterstitial("ad_interstitial_delete_cocktail", [self] {
        GameLogic* logic = The::gameLogic.Get();
        if (!logic) return;
        // The state is read inside the callback, since the game may have moved on between the
        // click and this moment.
        const auto state = logic->currentGameState;
        if (state != GameLogic::GameState::Gameplay && state != GameLogic::GameState::Decoration) return;
        // The level end keeps the state at Decoration for a while after the level was saved as
        // advanced; only a button that is still shown may throw the level away.
        if (!self || !self->deleteCocktailShown) return;
        // Both flags are static members, so they do not go away with the scene's objects; they are
        // set before the restart so that they are in place when it begins.
        GameLogic::hadGameOver = false;
        GameLogic::hadDeleteCocktail = true;
        logic->RestartScene(0.75f);
    });
}

// ---- the decoration timing bar ----

void InGameScreen::SetupDecorationPointerBar() {
    if (!decorPositionBarRectTransform || !decorPointerRectTransform) return;
    const float barWidth = decorPositionBarRectTransform->rect().width;
    // The travel stops short of the bar's width by the pointer's height: a bar 600 wide and a
    // pointer 40 high give 560. This is set before the check below, so the pointer can move even
    // without a zone.
    maxPointerPos = barWidth - decorPointerRectTransform->rect().height;
    GameLogic* logic = The::gameLogic.Get();
    if (!decorPerfectPositionRectTransform || !logic) return;
    const float zoneWidth = decorPerfectPositionRectTransform->rect().width;
    const engine::Vector2 zone = decorPerfectPositionRectTransform->anchoredPosition();
    // Maps 0 to 180 onto positions that keep the whole zone on the bar, measured from its centre.
    // With a bar of 600 and a zone of 100 the range is -250 to 250, so 90 lands at 0 and 180 at
    // 250.
    const float x = Lerp(zoneWidth / 2 - barWidth / 2, barWidth / 2 - zoneWidth / 2,
                         InverseLerp(0, 180, logic->decorationPerfectPosition));
    decorPerfectPositionRectTransform->SetAnchoredPosition({x, zone.y});
    // The label copies the zone's position, so it has to follow the move above.
    if (decorPointerPerfectText)
        decorPointerPerfectText->transform().SetPosition(decorPerfectPositionRectTransform->transform().position());
}

void InGameScreen::StartDecorationPointerSequence() {
    if (!decorPointerRectTransform) return;
    // One draw settles both ends, so they always differ: 0.3 starts at the maximum and heads for
    // the minimum. SetupDecorationPointerBar must have run, as it sets the maximum.
    const float r = engine::Random::value();
    const float start = r < 0.5f ? maxPointerPos : minPointerPos;
    const float end = r < 0.5f ? minPointerPos : maxPointerPos;
    decorPointerRectTransform->SetAnchoredPosition({start, decorPointerRectTransform->anchoredPosition().y});
    movePointerCoroutine.Run(PointerSweep(end));
}

engine::Sequence InGameScreen::PointerSweep(float end) {
    // To and fro until stopped: each sweep takes 1 s and the next starts the frame after.
    for (;;) {
        if (!decorPointerRectTransform) co_return;
        const float start = decorPointerRectTransform->anchoredPosition().x;
        float lastTick = start;
        float t = 0;
        while (t < 1) {
            t += engine::Time::deltaTime();
            // Tested every frame because the pointer may disappear between two yields.
            if (!decorPointerRectTransform) co_return;
            const float x = Lerp(start, end, Quorvel::Math::Curves::smooth.Evaluate(t));
            decorPointerRectTransform->SetAnchoredPosition({x, decorPointerRectTransform->anchoredPosition().y});
            // Ticks follow distance and not time, so they come faster where the curve is steeper.
            // With an interval of 50 and a start at 0, a frame reaching 62 ticks and the next tick
            // comes past 112; one frame gives at most one tick.
            if (std::fabs(x - lastTick) > soundInterval) {
                PlayCatalogueSound(&ResourceManager::Sounds::moveOnDecorationBar);
                lastTick = x;
                Vibration::Vibrate(HapticTypes::LightImpact);
            }
            co_yield nullptr;
        }
        // The exact comparison works because end is copied from one of these two fields and not
        // calculated. If the maximum changed during a sweep towards it, the pointer would go on to
        // the new maximum instead of turning back.
        end = end == maxPointerPos ? minPointerPos : maxPointerPos;
    }
}

void InGameScreen::ShowDecorationPointer() {
    ShowThrough(decorPointerAnimator.Get(), SHOW_TRIGGER);
}

void InGameScreen::SetDecorationToPointerPosition() {
    // The pointer is stopped before its position is read, so the stored value matches where the
    // player sees it rest.
    movePointerCoroutine.Stop();
    GameLogic* logic = The::gameLogic.Get();
    if (!logic || !decorPointerRectTransform) return;
    // Turns the pointer's place into the same 0 to 180 scale as the perfect position: with ends at
    // 0 and 560, a pointer at 140 is a quarter of the way and gives 45.
    logic->decorationPos =
        Lerp(0, 180, InverseLerp(minPointerPos, maxPointerPos, decorPointerRectTransform->anchoredPosition().x));
    // The check reads decorationPos, so it has to come after the assignment above.
    PlayCatalogueSound(IsDecorationPlacedPerfectly() ? &ResourceManager::Sounds::perfectBlend : &ResourceManager::Sounds::goodBlend);
    // The bar's 0 to 180 turns the decoration by 0 to 190 degrees.
    const JuiceGlass* first = GameLogic::completedGlasses.empty() ? nullptr : GameLogic::completedGlasses.front().Get();
    // Only the first completed glass is turned, and only if it has a decoration with a holder; a
    // stored 45 becomes a turn of 47.5 degrees.
    if (first && first->decoration && first->decoration->decorHolder)
        first->decoration->decorHolder->SetRotation(engine::Quaternion::Euler(0, logic->decorationPos / 0.94736844f, 0));
}

bool InGameScreen::IsDecorationPlacedPerfectly() const {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic || !decorPositionBarRectTransform || !decorPerfectPositionRectTransform) return false;
    const float barWidth = decorPositionBarRectTransform->rect().width;
    // A bar of no width has no zone to hit.
    if (barWidth <= 0) return false;
    // The zone's share of the bar is put on the 0 to 180 scale, and half of it is allowed on
    // either side. A zone of 100 on a bar of 600 gives 30, so with the perfect position at 90
    // anything between 75 and 105 counts, the two limits excluded.
    const float zone180 = Lerp(0, 180, decorPerfectPositionRectTransform->rect().width / barWidth);
    return std::fabs(logic->decorationPerfectPosition - logic->decorationPos) < zone180 / 2;
}

void InGameScreen::DecorationPointerStop() {
    if (!decorPointerAnimator) return;
    decorPointerAnimator->SetTrigger(POINTER_STOP_TRIGGER);
    // The pointer is left in view for a moment after the stop: it starts to hide after 0.65 s and
    // is deactivated about 0.98 s after this call.
    StartCoroutine(PointerHideSequence());
}

engine::Sequence InGameScreen::PointerHideSequence() {
    co_yield engine::WaitForSeconds{0.65f};
    if (decorPointerAnimator) decorPointerAnimator->SetTrigger(HIDE_TRIGGER);
    co_yield engine::WaitForSeconds{0.333f};
    if (decorPointerAnimator) decorPointerAnimator->gameObject().SetActive(false);
}

void InGameScreen::ShowPainVignette() {
    // Only switches the vignette on; opening the page again is what clears it here.
    if (painVignette) painVignette->SetActive(true);
}
