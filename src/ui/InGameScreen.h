#pragma once
// The in-play page: open from the start of play through the glass, cocktail-effect and decoration
// choices. It shows the grade mark after each blended blendable, the stage header when the glass
// is lifted, the decoration timing bar, the delete-cocktail button and the pain vignette, and it
// owns the four three-button choices, each shown after a delay.

#include <functional>

#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class BlendableSelect;
class GlassSelect;
class DecorationSelect;
class EffectSelect;

/// The grade a released blendable earned, as the mark shows it.
enum class BlendGrade { Rotten, Perfect, Great, Good };

class InGameScreen : public MenuScreen {
public:
    /// Label colours of one grade.
    struct TextColors {
        engine::Color shadowColor;
        engine::Color outlineColor;
    };

    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;
    static const int POINTER_STOP_TRIGGER;
    static const int OPEN_BUTTON_TRIGGER;
    static const int CLOSE_BUTTON_TRIGGER;

    engine::Ref<engine::Animator> blendProgressAnimator;   // the grade mark: "Show", "Hide"
    engine::Ref<engine::Animator> decorPointerAnimator;    // the timing bar: "Show", "PointerStop", "Hide"
    engine::Ref<BlendableSelect> blendableSelect;
    engine::Ref<GlassSelect> glassSelect;
    engine::Ref<DecorationSelect> decorationSelect;
    engine::Ref<EffectSelect> effectSelect;
    engine::Ref<engine::SceneObject> blendProgressObject;  // the grade mark
    engine::Ref<engine::Text> blendProgress;               // grade word or rotten phrase
    engine::Ref<engine::Text> blendProgressAmount;         // the percentage
    engine::Ref<engine::Shadow> textShadow;
    engine::Ref<engine::Shadow> progressShadow;
    engine::Ref<engine::Outline> textOutline;
    engine::Ref<engine::Outline> progressOutline;
    engine::Ref<engine::Text> completeHeaderText;          // the stage header
    engine::Ref<engine::Animator> completeHeaderAnimator;  // "Open", "Close"
    TextColors perfectColors;
    TextColors greatColors;
    TextColors goodColors;
    TextColors badColors;
    engine::Ref<engine::SceneObject> painVignette;         // shown by the finger cut
    engine::Ref<engine::Animator> deleteCocktailButtonAnimator;  // "Open", "Close"
    engine::Ref<engine::RectTransform> decorPositionBarRectTransform;
    engine::Ref<engine::RectTransform> decorPerfectPositionRectTransform;
    engine::Ref<engine::RectTransform> decorGreatPositionRectTransform;  // read by the drink grading
    engine::Ref<engine::RectTransform> decorPointerRectTransform;
    engine::Ref<engine::Text> decorPointerPerfectText;
    engine::SequenceSlot hideMarkCoroutine{*this};     // the pending mark hide
    engine::SequenceSlot movePointerCoroutine{*this};  // the running pointer sweep
    float minPointerPos = 0;
    float maxPointerPos = 0;
    float soundInterval = 70;  // canvas units the pointer travels between two ticks
    bool deleteCocktailShown = false;

    /// Hides the timing bar, vignette, mark and header, opens, and shows the delete button.
    void Open(bool useAnimation, bool setPreviousMenu) override;

    void ShowBlendableSelect(float delay, bool randomizeList);
    void ShowGlassSelect(float delay);
    void ShowEffectSelect(float delay);
    void ShowDecorationSelect(float delay);

    /// The grade mark for a blended blendable; the first argument does not affect it.
    void ShowBlendMark(float unclampedCutAmount, float perfectCutAmount, float hideDelay);
    /// Hides the mark after `delay` scaled seconds (a new call restarts the wait).
    void HideMark(float delay);
    /// The grade a perfect-cut amount earns for the blendable in play (no side effects).
    static BlendGrade GradeFor(float perfectCutAmount);
    /// Whether the mark shows a percentage for that amount and grade.
    static bool ShowsPercentage(BlendGrade grade, float perfectCutAmount);

    void ShowCompleteHeader();
    void HideCompleteHeader();

    void ShowDeleteCocktailButton();
    void HideDeleteCocktailButton();
    /// Restarts the level behind an interstitial, while the level can still be thrown away.
    void DeleteCocktailButton_OnClick();

    void SetupDecorationPointerBar();
    void StartDecorationPointerSequence();
    void ShowDecorationPointer();
    /// Stops the sweep, stores where the pointer stopped and turns the decoration to match.
    void SetDecorationToPointerPosition();
    bool IsDecorationPlacedPerfectly() const;
    void DecorationPointerStop();

    /// The finger cut's red vignette.
    void ShowPainVignette();
    // Hooks the blending input calls when a blend starts and ends.
    void OnStartedBlending() {}
    void OnEndedBlending() {}

private:
    engine::Sequence AfterDelay(float delay, std::function<void()> action);
    engine::Sequence HideMarkSequence(float delay);
    engine::Sequence SaluteNextFrame();
    engine::Sequence PointerSweep(float end);
    engine::Sequence PointerHideSequence();
    void SetMarkColors(const TextColors& colors);
};
