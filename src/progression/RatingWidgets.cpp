/*
 * Animates a rating bar as it fills and switches a rating star on or off. Setup puts the bar in
 * its empty state, then FillBar starts a coroutine that moves the fill each frame, plays bleeps
 * and asks the screen to throw coins. When the fill reaches the star value, the screen is told and
 * the marker becomes a filled star. FillBar does not restore the empty marker, so Setup has to
 * come before a new fill.
 */
#include "progression/RatingWidgets.h"

#include <algorithm>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"
#include "platform/Time.h"
#include "ui/LevelCompleteScreen.h"

const int RatingProgressBar::POP_TRIGGER = engine::Animator::StringToHash("Pop");
const int RatingStar::POP_TRIGGER = engine::Animator::StringToHash("Pop");

namespace {
// At most one coin per frame, and no more often than this.
constexpr float COIN_GAP = 0.025f;
}  // namespace

std::string RatingProgressBar::HeaderFor(RatingType type) {
    switch (type) {
        case RatingType::Color: return "INGREDIENTS";
        case RatingType::Decor: return "DECORATIONS";
        case RatingType::Fill: return "SKILL";
    }
    return {};
}

float RatingProgressBar::BarLength() const { return barRectTransform ? barRectTransform->rect().width : 0.0f; }

void RatingProgressBar::Setup() {
    if (markerImage) markerImage->sprite = emptyStar;
    if (barFill) barFill->SetFillAmount(0);
    // The marker moves to the far end of the bar; its height stays as it was.
    if (markerRectTransform)
        markerRectTransform->SetAnchoredPosition({BarLength(), markerRectTransform->anchoredPosition().y});
    if (header) header->text = HeaderFor(type);
}

void RatingProgressBar::FillBar(float fillValue, float starValue, float barTime, bool /*setMoneyEarnedOnEnd*/) {
    StartCoroutine(FillBarSequence(fillValue, starValue, barTime));
}

engine::Sequence RatingProgressBar::FillBarSequence(float fillValue, float starValue, float barTime) {
    float t = 0;
    bool starGained = false;
    // Both timers start at the current time, so the first step already bleeps and throws a coin.
    float nextBleep = engine::Time::time();
    float nextCoin = engine::Time::time();
    ResourceManager* resources = The::resources.Get();
    // barTime is the time for a full bar, so ratings fill at the same speed: 2 seconds at a fill
    // of 0.5 take 1 second.
    const float duration = barTime * fillValue;
    while (true) {
        // An empty rating (or no time) completes the bar in its first step.
        t = duration > 0 ? t + engine::Time::deltaTime() / duration : 1.0f;
        const float fill = engine::Mathf::Lerp(0, fillValue, t);
        if (barFill) barFill->SetFillAmount(fill);
        if (coinStartPoint) coinStartPoint->SetAnchoredPosition({engine::Mathf::Lerp(0, BarLength(), t), 0});
        const float now = engine::Time::time();
        if (now >= nextBleep) {
            if (resources) Audio::PlayClip(resources->sounds.ratingBleep.get(), 1.0f, 1.0f, false);
            nextBleep = now + (resources ? resources->sounds.bleepCooldown : 0.0f);
        }
        if (now >= nextCoin) {
            if (screen && coinStartPoint)
                screen->ThrowCoin(Var::CurrencyType::Dollars, &coinStartPoint->transform(),
                                  screen->moneyEarned ? &screen->moneyEarned->transform() : nullptr, false, -20, 1, false);
            // Counted from this frame, so a slow frame yields one coin and no burst to catch up.
            nextCoin = now + COIN_GAP;
        }
        // The flag limits the star to once per fill; a rating that ends below starValue never
        // earns it.
        if (!starGained && fill >= starValue) {
            starGained = true;
            if (screen) screen->RatingStarGained();
            if (markerAnimator) markerAnimator->SetTrigger(POP_TRIGGER);
            if (markerImage) markerImage->sprite = filledStar;
        }
        // Tested after the step, so the final fill and a star reached at the very end are still
        // applied.
        if (t >= 1) break;
        co_yield nullptr;
    }
}

// Only switching on plays the pop; switching off just hides the star.
void RatingStar::SetFilled(bool status) {
    if (filledStar) filledStar->SetActive(status);
    if (status && animator) animator->SetTrigger(POP_TRIGGER);
}
