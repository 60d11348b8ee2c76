/*
 * Builds a strip with one card per stage of the level and moves it along as stages are completed.
 * Initialize creates the cards from a template under fixed seeds, and each card makes its own
 * glass picture with color bands and decorations. A card's status drives its glass drop and its
 * fly-away. NextStage sets the statuses from GameLogic::stageIndex and then slides the cards by
 * one slot. Initialize has to come first, because it fills the card list and the current card that
 * the later calls work on.
 */
#include "ui/StageProgressionUI.h"

#include <algorithm>
#include <cstdint>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/QuorvelMath.h"
#include "foundation/ShowObject.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/Templating.h"
#include "gameplay/World.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

using engine::Vector3;

const int UIGlass::DROP_TRIGGER = engine::Animator::StringToHash("Drop");
const int StageUIElement::FLY_AWAY_TRIGGER = engine::Animator::StringToHash("FlyAway");
const int StageProgressionUI::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int StageProgressionUI::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int StageProgressionUI::MOVE_DOWN_TRIGGER = engine::Animator::StringToHash("MoveDown");

namespace {
// Seeds for the cards: the saved level times (stage + 1), computed wide and kept in the int range.
int CardSeed(int stageIndex) {
    // At overall level 7, stages 0, 1 and 2 get the seeds 7, 14 and 21, so building the same level
    // again starts each card from the same random state.
    const std::int64_t seed =
        static_cast<std::int64_t>(Var::gameSaveData.levelPack.overallLevel) * (static_cast<std::int64_t>(stageIndex) + 1);
    return static_cast<int>(std::clamp<std::int64_t>(seed, INT32_MIN, INT32_MAX));
}

}  // namespace

// Placing a 2D decoration set at the side of its glass picture (a right-side set is mirrored).
void Decorations2D::EnableRandomDecorations(const std::map<DecorType, std::string>& enabledDecors, const UIGlass& uiGlass,
                                            GameStage::DecorationPosition position) {
    DecorationCollection::EnableRandomDecorations(enabledDecors);
    if (position == GameStage::DecorationPosition::Right) {
        // Without an edge object the set keeps its position, but a right-side set is still
        // mirrored.
        if (uiGlass.rightEdge) transform().SetPosition(uiGlass.rightEdge->transform().position());
        transform().SetLocalScale({-1, 1, 1});
    } else if (uiGlass.leftEdge) {
        transform().SetPosition(uiGlass.leftEdge->transform().position());
    }
}

// ---- the 2D glass ----

void UIGlass::Setup(const std::vector<engine::Color>& colors) {
    // Layers copies of the template so that each color shows as one band. With 3 colors, color 2
    // is made first and fills the whole glass, color 1 is laid over it with a fill of 2/3 and
    // color 0 over that with 1/3, which leaves a third of each visible.
    if (!liquidImageTemplate) return;
    engine::SceneObject& band = liquidImageTemplate->gameObject();
    band.SetActive(false);
    const int n = static_cast<int>(colors.size());
    engine::Transform* lastBand = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        engine::Image* image = InstantiateTemplate(liquidImageTemplate.Get(), band.transform().position(),
                                                   band.transform().rotation(), &transform());
        if (!image) continue;
        engine::SceneObject* copy = &image->gameObject();
        copy->SetActive(true);
        image->color = colors[static_cast<std::size_t>(i)];
        if (i == n - 1) {
            // A Simple image is drawn whole, so the backmost color needs no fill amount.
            image->type = engine::Image::Type::Simple;
        } else {
            image->SetFillAmount(1.0f / static_cast<float>(n) * static_cast<float>(i + 1));
        }
        lastBand = &copy->transform();
    }
    // Later siblings draw on top, so the glass front goes right after the newest band; otherwise
    // the liquid would cover it. Without colors there is no band and the front keeps its place.
    if (glassFrontImage && lastBand) glassFrontImage->transform().SetSiblingIndex(lastBand->GetSiblingIndex() + 1);
}

void UIGlass::Drop() {
    if (animator) animator->SetTrigger(DROP_TRIGGER);
}

void UIGlass::DisableFill() {
    if (liquidImageTemplate) liquidImageTemplate->SetEnabled(false);
}

// ---- one card ----

void StageUIElement::Awake() {
    status_ = StageStatus::UnCompleted;
    objects::Show(glassHolder, false);
    ToggleSpeechBubble(false);
}

// The part both kinds of card share. The arguments are stored because Setup(source) rebuilds
// another card from them. A call with a glass adds a new glass picture under the holder, so call
// it once per card.
void StageUIElement::CommonSetup(const std::vector<engine::Color>& colors, JuiceGlass* glass, const DecorMap& decors,
                                 GameStage::DecorationPosition position, CocktailEffect* effect) {
    stageColors_ = colors;
    juiceGlass_ = glass;
    cocktailEffect_ = effect;
    if (glass && glassHolder) {
        engine::SceneObject* copy = engine::Templates::Instantiate(glass->UIElement, &glassHolder->transform());
        // The flag includes inactive objects in the search, which matters because Awake hides the
        // holder the picture sits in.
        uiGlass = copy ? copy->GetComponentInChildren<UIGlass>(true) : nullptr;
        if (uiGlass) uiGlass->Setup(colors);
    }
    decorationPosition = position;
    enabledDecors_ = decors;
    if (uiGlass && uiGlass->decorations) uiGlass->decorations->EnableRandomDecorations(enabledDecors_, *uiGlass, position);
    if (effectIcon) {
        effectIcon->gameObject().SetActive(effect != nullptr);
        if (effect) effectIcon->sprite = effect->uiIcon;
    }
}

// The plain card: a tinted background and no effect, which hides the effect icon.
void StageUIElement::Setup(engine::Color tint, const std::vector<engine::Color>& colors, JuiceGlass* glass,
                           const DecorMap& decors, GameStage::DecorationPosition position) {
    SetBackgroundType(BackgroundType::Normal);
    if (normalBackground) normalBackground->color = tint;
    CommonSetup(colors, glass, decors, position, nullptr);
}

// The special card: a sprite as background, and the effect icon shows when an effect is given.
void StageUIElement::Setup(const SpriteName& bgSprite, const std::vector<engine::Color>& colors, JuiceGlass* glass,
                           const DecorMap& decors, GameStage::DecorationPosition position, CocktailEffect* effect) {
    SetBackgroundType(BackgroundType::Special);
    if (largerBackground) largerBackground->sprite = bgSprite;
    CommonSetup(colors, glass, decors, position, effect);
}

// Rebuilds the look of another card from the values it stored in its own set-up. Its status and
// speech bubble state are not taken over. If the source has no background image, an empty sprite
// name or white is used instead.
void StageUIElement::Setup(const StageUIElement& source) {
    if (source.backgroundType == BackgroundType::Special) {
        Setup(source.largerBackground ? source.largerBackground->sprite : SpriteName{}, source.stageColors_,
              source.juiceGlass_.Get(), source.enabledDecors_, source.decorationPosition, source.cocktailEffect_.Get());
    } else {
        Setup(source.normalBackground ? source.normalBackground->color : engine::Color::white(), source.stageColors_,
              source.juiceGlass_.Get(), source.enabledDecors_, source.decorationPosition);
    }
}

void StageUIElement::SetBackgroundType(BackgroundType type) {
    backgroundType = type;
    if (normalBackgroundContent) normalBackgroundContent->SetActive(type == BackgroundType::Normal);
    if (specialBackgroundContent) specialBackgroundContent->SetActive(type == BackgroundType::Special);
}

// Exactly one of the two outline sets is enabled at a time, so the card reads either as a plain
// card or as a speech bubble.
void StageUIElement::ToggleSpeechBubble(bool toggle) {
    isSpeechBubble = toggle;
    for (const auto& image : simpleOutlines)
        if (image) image->SetEnabled(!toggle);
    for (const auto& image : speechBubbleOutlines)
        if (image) image->SetEnabled(toggle);
}

void StageUIElement::DropGlass() {
    objects::Show(glassHolder, true);
    if (uiGlass) uiGlass->Drop();
}

// Reacts only to a change, so repeating a status does not replay the drop or the fly-away. Awake
// leaves a card UnCompleted, so giving a fresh card that status returns at once.
void StageUIElement::SetStatus(StageStatus newStatus, bool animate) {
    if (newStatus == status_) return;
    status_ = newStatus;
    switch (newStatus) {
        case StageStatus::UnCompleted:
            objects::Show(glassHolder, false);
            break;
        case StageStatus::Active:
            DropGlass();
            break;
        case StageStatus::Completed:
            // An inactive object cannot run a coroutine, so a hidden card is switched off
            // directly, just like one that should not animate.
            if (animate && gameObject().activeInHierarchy()) {
                StartCoroutine(CompletedSequence());
            } else {
                gameObject().SetActive(false);
            }
            break;
    }
}

engine::Sequence StageUIElement::CompletedSequence() {
    if (animator) animator->SetTrigger(FLY_AWAY_TRIGGER);
    // Leaves the fly-away half a second to play before the card is switched off.
    co_yield engine::WaitForSeconds{0.5f};
    gameObject().SetActive(false);
}

// ---- the strip ----

void StageProgressionUI::ShuffledTints(std::vector<engine::Color>& into) const {
    // Shuffles by sorting on one random key per tint: keys 0.7, 0.2 and 0.5 for tints A, B and C
    // give B, C, A. The keys come from the shared generator, so the seed set beforehand decides
    // the order; equal keys keep the authored order.
    std::vector<std::pair<float, engine::Color>> keyed;
    for (const engine::Color& color : tintColors) keyed.emplace_back(engine::Random::value(), color);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    into.clear();
    for (const auto& entry : keyed) into.push_back(entry.second);
}

// Gives one card its colors, decoration and background. The list of tints is shared between the
// calls: a plain card takes its front entry, a special card takes none.
void StageProgressionUI::InitializeSingle(int stageIndex, StageUIElement& stage, JuiceGlass* glass,
                                          std::vector<engine::Color>& randomizedColor, CocktailEffect* effect) {
    engine::Random::InitState(CardSeed(stageIndex));
    World* world = The::world.Get();
    ResourceManager* resources = The::resources.Get();
    if (!world || !resources) return;
    GameStage* gameStage = stageIndex >= 0 && stageIndex < static_cast<int>(world->stages.size())
                               ? world->stages[static_cast<std::size_t>(stageIndex)].get()
                               : nullptr;
    // The stage's own effect decides only the background, and with it the kind of card; the icon
    // shows the effect passed in by the caller.
    CocktailEffect* stageEffect = gameStage ? resources->GetStageCocktailEffect(gameStage) : nullptr;
    const SpriteName background = stageEffect ? stageEffect->stageBackground : SpriteName{};
    // Starts a new round once the tints are used up: with 3 tints and 5 plain cards, the fourth
    // card triggers the refill. The refill draws from the generator seeded above.
    if (background.empty() && randomizedColor.empty()) ShuffledTints(randomizedColor);

    const std::vector<engine::Color> colors = world->GetColorsForVegetablesForStageIdx(stageIndex);
    const auto decor = resources->GetStageDecor(false);
    StageUIElement::DecorMap decors;
    if (decor) decors[decor->type] = decor->name;
    const auto position = decor ? decor->position : GameStage::DecorationPosition::Left;
    if (background.empty()) {
        // Without authored tints the card keeps a plain white background.
        const engine::Color tint = randomizedColor.empty() ? engine::Color::white() : randomizedColor.front();
        stage.Setup(tint, colors, glass, decors, position);
        // Removing the used tint keeps it from coming up again before the rest of the list is
        // used.
        if (!randomizedColor.empty()) randomizedColor.erase(randomizedColor.begin());
    } else {
        stage.Setup(background, colors, glass, decors, position, effect);
    }
}

void StageProgressionUI::Initialize() {
    World* world = The::world.Get();
    ResourceManager* resources = The::resources.Get();
    if (!world || !resources || !stageUiElementTemplate || !content) return;
    const int n = std::max(world->levelStageCount, 0);
    // The tint order uses the seed of stage 0, so it is the same each time this level's strip is
    // built.
    engine::Random::InitState(CardSeed(0));
    std::vector<engine::Color> tints;
    ShuffledTints(tints);

    // Starts at the last slot and steps back: with 3 stages, stage 2 is placed at the start plus
    // two offsets, stage 1 at one offset and stage 0 at the start itself.
    Vector3 p = startPosition + positionOffset * static_cast<float>(n - 1);
    Vector3 r = startRotation + rotationOffset * static_cast<float>(n - 1);
    bool someCompleted = false;
    engine::SceneObject& templateObject = stageUiElementTemplate->gameObject();
    // Going from the last stage to the first makes stage 0 the newest sibling, so nearer stages
    // draw over later ones.
    for (int i = n - 1; i >= 0; --i) {
        // The glass and the effect are requested under the card's own seed, independent of what
        // was drawn for the cards before. InitializeSingle sets the same seed again for its own
        // draws.
        engine::Random::InitState(CardSeed(i));
        JuiceGlass* glass = resources->GetStageGlass(true, false);
        CocktailEffect* effect = resources->GetStageCocktailEffect(nullptr);
        engine::SceneObject* copy = engine::Templates::Instantiate(templateObject.name, &content->transform());
        auto* card = copy ? copy->GetComponent<StageUIElement>() : nullptr;
        if (!card) continue;
        // Comes before the set-up and the status: Awake, which runs on first activation, resets
        // the status and hides the glass, and would undo them if it ran later.
        copy->SetActive(true);
        InitializeSingle(i, *card, glass, tints, effect);
        card->transform().SetLocalEulerAngles(r);
        if (card->rectTransform) card->rectTransform->SetAnchoredPosition({p.x, p.y});
        if (i == GameLogic::stageIndex) {
            currentStage = card;
            // Becoming Active shows and drops the glass at once, so the holder has to be hidden
            // again afterwards; CurrGlassDrop brings it back.
            card->SetStatus(StageUIElement::StageStatus::Active, true);
            // The glass shows only with the level's start cue.
            objects::Show(card->glassHolder, false);
        } else if (i < GameLogic::stageIndex) {
            card->SetStatus(StageUIElement::StageStatus::Completed, false);
            someCompleted = true;
        } else {
            card->SetStatus(StageUIElement::StageStatus::UnCompleted, false);
        }
        // Inserting at the front turns the backward order round, so that an index in the list
        // equals the stage index. NextStageSequence relies on this.
        stageElements.insert(stageElements.begin(), engine::Ref<StageUIElement>(card));
        p = p - positionOffset;
        r = r - rotationOffset;
    }
    templateObject.SetActive(false);
    if (!someCompleted) return;
    // Closes the gap left by completed cards. With stage 1 of 3 current, the cards of stages 1 and
    // 2 move from slots 1 and 2 to slots 0 and 1.
    int k = 0;
    for (const auto& card : stageElements) {
        if (!card || card->GetStatus() == StageUIElement::StageStatus::Completed) continue;
        card->transform().SetLocalEulerAngles(startRotation + rotationOffset * static_cast<float>(k));
        const Vector3 position = startPosition + positionOffset * static_cast<float>(k);
        if (card->rectTransform) card->rectTransform->SetAnchoredPosition({position.x, position.y});
        ++k;
    }
}

// Runs on the game logic, because the strip may still be inactive and could not run the coroutine
// that activates it. Without game logic nothing is shown.
void StageProgressionUI::Show(float delay) {
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(ShowSequence(delay));
}

engine::Sequence StageProgressionUI::ShowSequence(float delay) {
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    if (!gameObject().activeInHierarchy()) gameObject().SetActive(true);
    if (animator) animator->SetTrigger(SHOW_TRIGGER);
}

void StageProgressionUI::CurrGlassDrop(float delay) {
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(GlassDropSequence(delay));
}

engine::Sequence StageProgressionUI::GlassDropSequence(float delay) {
    if (delay > 0) co_yield engine::WaitForSeconds{delay};
    // Read after the delay, so the drop goes to the card that is current by then.
    if (!currentStage) co_return;
    objects::Show(currentStage->glassHolder, true);
    currentStage->DropGlass();
}

void StageProgressionUI::Hide() {
    if (!animator) return;
    // A Show trigger not yet consumed would stay pending and could bring the strip back after it
    // was hidden.
    animator->ResetTrigger(SHOW_TRIGGER);
    animator->SetTrigger(HIDE_TRIGGER);
}

void StageProgressionUI::MoveDown() {
    if (contentGroupAnimator) contentGroupAnimator->SetTrigger(MOVE_DOWN_TRIGGER);
}

// Runs on the strip itself, unlike Show and CurrGlassDrop, so the strip must be active when this
// is called.
void StageProgressionUI::NextStage(bool last) { StartCoroutine(NextStageSequence(last)); }

engine::Sequence StageProgressionUI::NextStageSequence(bool last) {
    // After the last stage there is nothing to move up: the current card flies away and the others
    // stay where they are.
    if (last) {
        if (currentStage) currentStage->SetStatus(StageUIElement::StageStatus::Completed, true);
        co_return;
    }
    // The index must already name the new stage. At 1, card 0 flies away, card 1 becomes active
    // and drops its glass, and the cards after it stay UnCompleted.
    const int s = GameLogic::stageIndex;
    for (int i = 0; i < static_cast<int>(stageElements.size()); ++i) {
        engine::Ref<StageUIElement> card = stageElements[static_cast<std::size_t>(i)];
        if (!card) continue;
        if (i < s) {
            card->SetStatus(StageUIElement::StageStatus::Completed, true);
            co_yield engine::WaitForSeconds{0.1f};
        } else if (i == s) {
            currentStage = card;
            card->SetStatus(StageUIElement::StageStatus::Active, true);
        } else {
            card->SetStatus(StageUIElement::StageStatus::UnCompleted, true);
        }
    }
    // Slides start 0.1 s apart and last about 0.3 s, so neighbouring cards overlap in their
    // movement. They run on the strip, so a card that is switched off meanwhile does not stop its
    // slide.
    for (const auto& card : stageElements) {
        if (!card) continue;
        StartCoroutine(SlideSequence(card));
        co_yield engine::WaitForSeconds{0.1f};
    }
}

engine::Sequence StageProgressionUI::SlideSequence(engine::Ref<StageUIElement> card) {
    if (!card || !card->rectTransform) co_return;
    const engine::Vector2 start = card->rectTransform->anchoredPosition();
    // One slot back from wherever the card is now: with an offset of 100 in x, a card at 200 ends
    // at 100.
    const engine::Vector2 end{start.x - positionOffset.x, start.y - positionOffset.y};
    const engine::Quaternion startRot = card->transform().localRotation();
    const engine::Quaternion endRot = engine::Quaternion::Euler(card->transform().localEulerAngles() - rotationOffset);
    float t = 0;
    while (t < 1) {
        // Scales the frame time to a slide of 0.3 s: a frame of 0.03 s adds 0.1 to t, whatever the
        // frame rate.
        t += engine::Time::deltaTime() / 0.3f;
        // The card may have been destroyed since the last frame, so it is checked again before
        // each use.
        if (!card || !card->rectTransform) co_return;
        const float e = Quorvel::Math::Curves::smooth.Evaluate(t);
        card->rectTransform->SetAnchoredPosition({start.x + (end.x - start.x) * e, start.y + (end.y - start.y) * e});
        card->transform().SetLocalRotation(engine::Quaternion::Lerp(startRot, endRot, e));
        co_yield nullptr;
    }
}
