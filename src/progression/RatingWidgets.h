// The level-complete screen's rating bars (ingredients, decorations, skill) and its big stars.
#pragma once

#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

class LevelCompleteScreen;

/// One horizontal rating bar: it fills to its rating while bleeping and throwing coins at the
/// money text, and pops its star marker once the fill reaches the star value.
class RatingProgressBar : public engine::Component {
public:
    enum class RatingType { Color = 0, Decor = 1, Fill = 2 };
    static const int POP_TRIGGER;

    engine::Ref<engine::Animator> markerAnimator;
    engine::Ref<engine::Image> barFill;
    engine::Ref<engine::Image> markerImage;
    engine::Ref<engine::RectTransform> barRectTransform;  // its width is the bar length
    engine::Ref<engine::RectTransform> markerRectTransform;
    engine::Ref<engine::RectTransform> coinStartPoint;    // moves along the bar as the coins' start
    std::string emptyStar;
    std::string filledStar;
    engine::Ref<engine::Text> header;
    RatingType type = RatingType::Color;
    /// The screen that counts the stars and throws the coins.
    engine::Ref<LevelCompleteScreen> screen;

    /// The header text of a rating type ("" for an unknown one).
    static std::string HeaderFor(RatingType type);
    /// Empty bar, empty marker at the bar's right end, the header of its type.
    void Setup();
    /// Fills to `fillValue` over barTime x fillValue seconds; the last argument has no effect.
    void FillBar(float fillValue, float starValue, float barTime, bool setMoneyEarnedOnEnd);

private:
    engine::Sequence FillBarSequence(float fillValue, float starValue, float barTime);
    float BarLength() const;
};

/// One of the three big stars.
class RatingStar : public engine::Component {
public:
    static const int POP_TRIGGER;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> filledStar;

    void SetFilled(bool status);
};
