#pragma once
// The order cards: one card per stage of the level, each with a 2D picture of the stage's glass
// in colour bands, the stage's decoration and a tinted or special background. The strip shows,
// hides and slides them on the game controller's cues; the main menu's preview and the
// level-complete screen set up or copy single cards. Cards are seeded from the saved level, so the
// same level always shows the same tint, glass and decoration.

#include <map>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameLevel.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

class JuiceGlass;
class CocktailEffect;

/// The 2D picture of a glass: a front image over stacked liquid bands, with its decoration set.
class UIGlass : public engine::Component {
public:
    static const int DROP_TRIGGER;
    engine::Ref<engine::Animator> animator;             // "Drop"
    engine::Ref<engine::Image> glassFrontImage;         // kept drawn above the bands
    engine::Ref<engine::Image> liquidImageTemplate;     // one band; stays hidden
    engine::Ref<engine::RectTransform> leftEdge;        // where a left-side decoration sits
    engine::Ref<engine::RectTransform> rightEdge;       // where a right-side (mirrored) one sits
    engine::Ref<Decorations2D> decorations;

    /// One band per colour: colour i fills (i + 1) / n from the fill origin, the last the whole.
    void Setup(const std::vector<engine::Color>& colors);
    void Drop();
    /// Switches the liquid template image off.
    void DisableFill();
};

/// One order card.
class StageUIElement : public engine::Component {
public:
    enum class BackgroundType { Normal = 0, Special = 1 };
    enum class StageStatus { UnCompleted = 0, Completed = 1, Active = 2 };
    using DecorMap = std::map<DecorationCollection::DecorType, std::string>;

    static const int FLY_AWAY_TRIGGER;
    engine::Ref<engine::Animator> animator;  // "FlyAway"
    engine::Ref<engine::SceneObject> content;
    engine::Ref<engine::RectTransform> glassHolder;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::SceneObject> normalBackgroundContent;
    engine::Ref<engine::SceneObject> specialBackgroundContent;
    engine::Ref<engine::Image> normalBackground;
    engine::Ref<engine::Image> largerBackground;
    std::vector<engine::Ref<engine::Image>> simpleOutlines;
    std::vector<engine::Ref<engine::Image>> speechBubbleOutlines;
    engine::Ref<engine::Image> effectIcon;
    GameStage::DecorationPosition decorationPosition = GameStage::DecorationPosition::Left;

    const std::vector<engine::Color>& stageColors() const { return stageColors_; }
    const DecorMap& enabledDecors() const { return enabledDecors_; }
    JuiceGlass* juiceGlass() const { return juiceGlass_.Get(); }
    CocktailEffect* cocktailEffect() const { return cocktailEffect_.Get(); }

    bool isSpeechBubble = false;
    BackgroundType backgroundType = BackgroundType::Normal;
    engine::Ref<UIGlass> uiGlass;

    /// Creation: UnCompleted, speech bubble off.
    void Awake() override;
    /// A normal card with a tinted background.
    void Setup(engine::Color tint, const std::vector<engine::Color>& colors, JuiceGlass* glass, const DecorMap& decors,
               GameStage::DecorationPosition position);
    /// A special card with the effect's background picture and icon.
    void Setup(const SpriteName& bgSprite, const std::vector<engine::Color>& colors, JuiceGlass* glass,
               const DecorMap& decors, GameStage::DecorationPosition position, CocktailEffect* effect);
    /// A copy of another card.
    void Setup(const StageUIElement& source);
    /// Moves the card on; the same status again changes nothing.
    void SetStatus(StageStatus newStatus, bool animate);
    StageStatus GetStatus() const { return status_; }
    void DropGlass();
    void ToggleSpeechBubble(bool toggle);
    void SetBackgroundType(BackgroundType type);

private:
    void CommonSetup(const std::vector<engine::Color>& colors, JuiceGlass* glass, const DecorMap& decors,
                     GameStage::DecorationPosition position, CocktailEffect* effect);
    engine::Sequence CompletedSequence();
    std::vector<engine::Color> stageColors_;
    DecorMap enabledDecors_;
    engine::Ref<JuiceGlass> juiceGlass_;
    engine::Ref<CocktailEffect> cocktailEffect_;
    StageStatus status_ = StageStatus::UnCompleted;
    bool statusSet_ = false;
};

/// The strip of order cards in the HUD.
class StageProgressionUI : public engine::Component {
public:
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;
    static const int MOVE_DOWN_TRIGGER;
    static constexpr engine::Vector3 startPosition{0, 0, 0};
    static constexpr engine::Vector3 positionOffset{0, 20, 0};
    static constexpr engine::Vector3 startRotation{0, 0, 0};
    static constexpr engine::Vector3 rotationOffset{0, 0, -10};

    engine::Ref<engine::Animator> animator;              // "Show", "Hide"
    engine::Ref<engine::Animator> contentGroupAnimator;  // "MoveDown"
    engine::Ref<engine::RectTransform> content;
    std::vector<engine::Color> tintColors;               // one per normal card, reshuffled when used up
    engine::Ref<StageUIElement> stageUiElementTemplate;
    engine::Ref<StageUIElement> currentStage;
    std::vector<engine::Ref<StageUIElement>> stageElements;

    /// Builds the strip of the current level.
    void Initialize();
    /// Sets up one card for a stage; `randomizedColor` is the shared list of shuffled tints.
    void InitializeSingle(int stageIndex, StageUIElement& stage, JuiceGlass* glass,
                          std::vector<engine::Color>& randomizedColor, CocktailEffect* effect);
    /// After `delay` scaled seconds (on the game controller) shows the strip.
    void Show(float delay);
    /// After `delay` scaled seconds (on the game controller) drops the current card's glass.
    void CurrGlassDrop(float delay);
    void Hide();
    void MoveDown();
    void NextStage(bool last);

private:
    engine::Sequence ShowSequence(float delay);
    engine::Sequence GlassDropSequence(float delay);
    engine::Sequence NextStageSequence(bool last);
    engine::Sequence SlideSequence(engine::Ref<StageUIElement> card);
    void ShuffledTints(std::vector<engine::Color>& into) const;
};
