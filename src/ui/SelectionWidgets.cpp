/*
 * Runs the three-button choices for a drink: ingredient, glass, effect and decoration. Setup in
 * each widget picks the offers and fills offered_, then Show brings up the offered buttons in
 * turn. A press goes from the button's SelectButton to its widget, which is reached just while
 * buttonsInteractable is true. A free or paid choice is applied to GameLogic, which also gets a
 * flag that the step is done; a failed payment leaves the widget open. Setup has to run before
 * Show, because ButtonSequence reads offered_.
 */
#include "ui/SelectionWidgets.h"

#include <algorithm>
#include <cmath>

#include "data/CatalogueSounds.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "foundation/Audio.h"
#include "foundation/Vibration.h"
#include "gameplay/BlendableObject.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/GameLogic.h"
#include "gameplay/JuiceGlass.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"
#include "ui/InGameScreen.h"
#include "ui/StageProgressionUI.h"
#include "ui/Touchable.h"

const int SelectWidget::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int SelectWidget::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int SelectUIElement::SHOW_TRIGGER = engine::Animator::StringToHash("Show");
const int SelectUIElement::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");
const int PayingSelectUIElement::POP_TRIGGER = engine::Animator::StringToHash("Pop");

namespace {
const int BUTTON_POP = engine::Animator::StringToHash("Pop");


// Null while the UI or its in-game screen does not exist, so callers test the result.
InGameScreen* Screen() {
    GameUI* ui = The::gameUI.Get();
    return ui ? ui->ingameScreen.Get() : nullptr;
}

// The first list holds the stage item; the pool fills it to three, first without repeats, then
// with them; with nothing to add, the first item repeats.
template <class T>
std::vector<T*> FillToThree(T* stageItem, const std::vector<T*>& pool) {
    // Returns three entries, which lets callers index it by button without a bounds check. Stage
    // item A with pool {A, B} gives A, B from the first pass and A, B, A after the second; an
    // empty pool gives A, A, A. A null stage item stays in the list as null, and the callers do
    // not offer that slot.
    std::vector<T*> list{stageItem};
    for (T* item : pool)
        if (list.size() < 3 && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    for (T* item : pool)
        if (list.size() < 3) list.push_back(item);
    while (list.size() < 3) list.push_back(list.front());
    return list;
}
}  // namespace

// The seed is the game time rounded to whole seconds, so calls that round to the same second start
// from the same seed.
void SeedFromTime() { engine::Random::InitState(engine::Mathf::RoundToInt(engine::Time::time())); }

// ---- the shared pattern ----

void SelectWidget::Show() {
    // Presses stay blocked until ButtonSequence has finished, 0.333 + 3 x 0.1 + 0.2 = 0.833 s
    // later.
    buttonsInteractable = false;
    // Hides the buttons of the last choice as well; ButtonSequence turns on just those offered
    // this time.
    for (SelectUIElement* button : Buttons())
        if (button) button->gameObject().SetActive(false);
    // An animated Hide leaves the object active, so showing it again takes the trigger; an
    // inactive widget is simply switched on.
    if (gameObject().activeInHierarchy()) {
        if (animator) animator->SetTrigger(SHOW_TRIGGER);
    } else {
        gameObject().SetActive(true);
    }
    // Restores the touch input that an animated Hide took away.
    ui_touch::SetTouchable(gameObject(), true);
    StartCoroutine(ButtonSequence());
}

engine::Sequence SelectWidget::ButtonSequence() {
    co_yield engine::WaitForSeconds{0.333f};
    const auto buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A slot without an offer stays hidden but still takes its 0.1 s, so the time until input
        // opens is the same for one offer as for three.
        if (buttons[i] && offered_[i]) buttons[i]->gameObject().SetActive(true);
        co_yield engine::WaitForSeconds{0.1f};
    }
    co_yield engine::WaitForSeconds{0.2f};
    buttonsInteractable = true;
    // Held in a slot because the loop never ends by itself; Hide stops it.
    idlePopCoroutine.Run(IdlePopSequence());
}

engine::Sequence SelectWidget::IdlePopSequence() {
    // One pass of 3.6 s, over and over until the widget hides.
    for (;;) {
        co_yield engine::WaitForSeconds{1.0f};
        for (SelectUIElement* button : Buttons()) {
            if (button && button->animator) button->animator->SetTrigger(BUTTON_POP);
            // An empty slot waits too, which keeps the length of a pass constant.
            co_yield engine::WaitForSeconds{0.2f};
        }
        co_yield engine::WaitForSeconds{2.0f};
    }
}

// Leaves buttonsInteractable as it is, so the selection code clears that flag itself. With
// animation the object stays active for the closing motion, and touch is switched off so the
// fading widget takes no press.
void SelectWidget::Hide(bool animate) {
    idlePopCoroutine.Stop();
    if (animate) {
        if (animator) animator->SetTrigger(HIDE_TRIGGER);
        ui_touch::SetTouchable(gameObject(), false);
    } else {
        gameObject().SetActive(false);
    }
}

// ---- blendable ----

void BlendableSelectUIElement::Setup(BlendableSelect& owner, std::shared_ptr<Vegetable> offered) {
    controller = &owner;
    blendable = std::move(offered);
    if (blendableIcon && blendable) blendableIcon->sprite = blendable->GetUiIcon();
}

void BlendableSelectUIElement::SelectButton() {
    // A press does nothing during the opening animation or after a choice was made, which prevents
    // a second selection or payment.
    if (!controller || !controller->buttonsInteractable) return;
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::MediumImpact);
    controller->BlendableSelected(blendable);
}

std::array<SelectUIElement*, 3> BlendableSelect::Buttons() const {
    return {blendableButton[0].Get(), blendableButton[1].Get(), blendableButton[2].Get()};
}

void BlendableSelect::Setup(bool /*randomizeList*/) {
    GameLogic* logic = The::gameLogic.Get();
    // Works on a copy, so the shuffle leaves the order in GameLogic alone; BlendableSelected needs
    // that order to find the index.
    randomizedVegies = logic ? logic->blendables : std::vector<std::shared_ptr<Vegetable>>{};
    ShuffleByKeys(randomizedVegies);
    for (std::size_t i = 0; i < blendableButton.size(); ++i) {
        // With two ingredients, slots 0 and 1 are offered and slot 2 stays hidden.
        offered_[i] = i < randomizedVegies.size() && blendableButton[i];
        if (offered_[i]) blendableButton[i]->Setup(*this, randomizedVegies[i]);
    }
}

void BlendableSelect::BlendableSelected(const std::shared_ptr<Vegetable>& blendable) {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    logic->blendableSelected = true;
    buttonsInteractable = false;
    // Translates the shuffled button back to the index in GameLogic. If the logic holds A, B, C
    // and the buttons show C, A, B, the first button yields index 2.
    const auto found = std::find(logic->blendables.begin(), logic->blendables.end(), blendable);
    if (found != logic->blendables.end()) {
        if (BlendableObject* object = The::blendable.Get())
            object->Setup(static_cast<int>(found - logic->blendables.begin()));
    }
    Hide(true);
    // The game is started here for the first ingredient of the first stage, or after a game over.
    // In other cases setting blendableSelected is all that is done for the game's flow.
    if ((logic->blendedCount <= 0 && GameLogic::stageIndex <= 0) || GameLogic::hadGameOver) logic->StartGame();
}

// ---- paying elements ----

void PayingSelectUIElement::ShowPrice(int itemPrice) {
    // A negative price means free and hides the label, while 0 is still shown as a price. The
    // number is stored even without a label, because the widgets decide by it whether to charge.
    price = itemPrice;
    if (!costText) return;
    costText->gameObject().SetActive(price >= 0);
    if (price >= 0) costText->text = std::to_string(price);
}

void PayingSelectUIElement::PlayNotEnoughCoins() {
    if (!notEnoughCoinAnimator) return;
    // The glass and effect buttons switch this hint off in Setup, so it has to be activated before
    // its trigger.
    notEnoughCoinAnimator->gameObject().SetActive(true);
    notEnoughCoinAnimator->SetTrigger(POP_TRIGGER);
}

void DecorationSelectUIElement::PlayNotEnoughCoins() {
    if (notEnoughCoinAnimator) notEnoughCoinAnimator->SetTrigger(POP_TRIGGER);
}

void PayingSelectWidget::PlayChoiceSound(bool isStageItem) {
    PlayCatalogueSound(isStageItem ? &ResourceManager::Sounds::goodGlassChoice : &ResourceManager::Sounds::badGlassChoice);
}

// Answers a refused payment without hiding the widget or blocking its buttons, so the player can
// pick another offer.
void PayingSelectWidget::PaymentFailed(PayingSelectUIElement& sender) {
    GameUI* ui = The::gameUI.Get();
    if (ui && ui->currency) ui->currency->PlayPop(Var::CurrencyType::Dollars, 5);
    sender.PlayNotEnoughCoins();
    PlayCatalogueSound(&ResourceManager::Sounds::NotEnoughCash);
}

// ---- glass ----

void GlassSelectUIElement::Setup(GlassSelect& owner, JuiceGlass* offered, int itemPrice) {
    controller = &owner;
    glass = offered;
    ShowPrice(itemPrice);
    if (notEnoughCoinAnimator) notEnoughCoinAnimator->gameObject().SetActive(false);
    if (!glassPoint || !offered) return;
    // Removes the picture of an earlier offer; without this, repeated setups would stack glasses
    // on one button.
    engine::DestroyChildren(glassPoint->transform());
    engine::SceneObject* copy = engine::Templates::Instantiate(offered->UIElement, &glassPoint->transform());
    // The search includes inactive children, so a picture that is switched off in the template is
    // found as well.
    UIGlass* picture = copy ? copy->GetComponentInChildren<UIGlass>(true) : nullptr;
    if (!picture) return;
    // The button shows the bare glass, without decorations or the liquid template.
    if (picture->decorations) picture->decorations->gameObject().SetActive(false);
    if (picture->liquidImageTemplate) picture->liquidImageTemplate->gameObject().SetActive(false);
}

void GlassSelectUIElement::SelectButton() {
    if (!controller || !controller->buttonsInteractable) return;
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::MediumImpact);
    controller->GlassSelected(*this);
}

std::array<SelectUIElement*, 3> GlassSelect::Buttons() const {
    return {selectionButtons[0].Get(), selectionButtons[1].Get(), selectionButtons[2].Get()};
}

// Offers the stage glass and two fillers from the filtered glasses. The pool is shuffled so the
// fillers vary, and the finished list is shuffled again because FillToThree puts the stage glass
// in front.
void GlassSelect::Setup() {
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    JuiceGlass* stageGlass = resources->GetStageGlass(true, false);
    SeedFromTime();
    std::vector<JuiceGlass*> pool;
    for (const auto& glass : resources->GetFilteredJuiceGlasses(true)) pool.push_back(glass.Get());
    ShuffleByKeys(pool);
    JuiceGlass* defaultGlass = resources->GetStageGlass(false, false);
    // The default glass is not used as a filler; it can still be offered when it is the stage
    // glass itself.
    std::erase(pool, defaultGlass);
    std::vector<JuiceGlass*> list = FillToThree(stageGlass, pool);
    ShuffleByKeys(list);
    hasLockedGlass_ = false;
    for (std::size_t i = 0; i < selectionButtons.size(); ++i) {
        offered_[i] = selectionButtons[i] && list[i];
        if (!offered_[i]) continue;
        // An unlocked glass comes back as -1, so any price from 0 up marks a locked one.
        const int price = resources->GetJuiceGlassPriceOrDefaultIfUnlocked(*list[i], -1);
        selectionButtons[i]->Setup(*this, list[i], price);
        hasLockedGlass_ = hasLockedGlass_ || price >= 0;
    }
}

void GlassSelect::GlassSelected(GlassSelectUIElement& sender) {
    ResourceManager* resources = The::resources.Get();
    JuiceGlass* glass = sender.glass.Get();
    if (!resources || !glass) return;
    // A free glass never reaches the payment call, because the price test comes first.
    if (sender.price < 0 || Var::gameSaveData.TryPayForUnlockable(*glass)) {
        StartCoroutine(SuccessSequence(sender.glass));
        // The sound tells whether the pick matches the stage glass; a different glass is accepted
        // all the same.
        PlayChoiceSound(glass == resources->GetStageGlass(true, false));
    } else {
        PaymentFailed(sender);
    }
}

// Takes the Ref by value since the sequence outlives the call that started it. After the wait the
// glass is tested again and the change is left out if it is gone.
engine::Sequence GlassSelect::SuccessSequence(engine::Ref<JuiceGlass> glass) {
    buttonsInteractable = false;
    Hide(true);
    co_yield engine::WaitForSeconds{0.2f};
    if (GameLogic* logic = The::gameLogic.Get(); logic && glass) co_yield logic->GlassChangeSequence(glass.Get());
    Vibration::Vibrate(HapticTypes::Success);
    co_yield engine::WaitForSeconds{0.2f};
    // Set after the glass change has run through, so whoever reads the flag does not go on too
    // early.
    if (GameLogic* logic = The::gameLogic.Get()) logic->glassSelected = true;
}

// ---- effect ----

void EffectSelectUIElement::Setup(EffectSelect& owner, CocktailEffect* offered, int itemPrice) {
    controller = &owner;
    effect = offered;
    ShowPrice(itemPrice);
    if (notEnoughCoinAnimator) notEnoughCoinAnimator->gameObject().SetActive(false);
    if (decorationIcon && offered && !offered->uiIcon.empty()) decorationIcon->sprite = offered->uiIcon;
}

void EffectSelectUIElement::SelectButton() {
    if (!controller || !controller->buttonsInteractable) return;
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::MediumImpact);
    controller->EffectSelected(*this);
}

std::array<SelectUIElement*, 3> EffectSelect::Buttons() const {
    return {selectionButtons[0].Get(), selectionButtons[1].Get(), selectionButtons[2].Get()};
}

// Builds the offers as GlassSelect does, then makes sure that a player short of money is not left
// without a usable button.
void EffectSelect::Setup() {
    ResourceManager* resources = The::resources.Get();
    // Cleared before the early return, so the answer of an earlier setup cannot linger.
    nothingToChoose = false;
    if (!resources) return;
    CocktailEffect* stageEffect = resources->GetStageCocktailEffect(nullptr);
    SeedFromTime();
    std::vector<CocktailEffect*> pool;
    for (const auto& effect : resources->effects.cocktailEffects) pool.push_back(effect.Get());
    ShuffleByKeys(pool);
    // The rotten effect must not turn up as a filler, and empty catalogue entries are dropped as
    // well.
    std::erase(pool, resources->effects.rottenCocktailEffect.Get());
    std::erase(pool, nullptr);
    std::vector<CocktailEffect*> list = FillToThree(stageEffect, pool);

    auto priceOf = [resources](const CocktailEffect* effect) {
        // Gives -1 for an owned effect, and for a null one too.
        return effect ? resources->GetCocktailEffectPriceOrDefaultIfUnlocked(*effect, -1) : -1;
    };
    // Three unowned effects the player cannot pay for would leave nothing to pick and the level
    // could never end: the last offer besides the stage's own becomes the first owned effect.
    const double balance = std::floor(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars));
    // With a balance of 50 and prices 100, 200 and 300 the choice is locked. A single price of 40,
    // or one owned effect at -1, is enough to leave the list as it is.
    const bool locked = std::all_of(list.begin(), list.end(), [&](const CocktailEffect* effect) {
        return effect && priceOf(effect) >= 0 && balance < priceOf(effect);
    });
    if (locked) {
        CocktailEffect* owned = nullptr;
        // Takes the first owned effect in catalogue order, leaving out the rotten one.
        for (const auto& effect : resources->effects.cocktailEffects) {
            if (effect && effect.Get() != resources->effects.rottenCocktailEffect.Get() && priceOf(effect.Get()) < 0) {
                owned = effect.Get();
                break;
            }
        }
        if (!owned) {
            // No owned effect exists to put in, so the flag reports that the offers cannot be
            // used.
            nothingToChoose = true;
        } else {
            // Searches from the back because the stage effect stands in front: with stage effect
            // S, the list S, A, B becomes S, A, owned, and S, A, S becomes S, owned, S.
            for (std::size_t i = list.size(); i-- > 0;) {
                if (list[i] != stageEffect) {
                    list[i] = owned;
                    break;
                }
            }
        }
    }
    // Has to follow the replacement above, which relies on the unshuffled order.
    ShuffleByKeys(list);
    hasLockedEffect_ = false;
    for (std::size_t i = 0; i < selectionButtons.size(); ++i) {
        offered_[i] = selectionButtons[i] && list[i];
        if (!offered_[i]) continue;
        const int price = priceOf(list[i]);
        selectionButtons[i]->Setup(*this, list[i], price);
        hasLockedEffect_ = hasLockedEffect_ || price >= 0;
    }
}

void EffectSelect::EffectSelected(EffectSelectUIElement& sender) {
    ResourceManager* resources = The::resources.Get();
    CocktailEffect* effect = sender.effect.Get();
    if (!resources || !effect) return;
    // As with the glass, a negative price skips the payment; otherwise the sequence starts just
    // when the payment succeeds.
    if (sender.price < 0 || Var::gameSaveData.TryPayForUnlockable(*effect)) {
        StartCoroutine(SuccessSequence(sender.effect));
        PlayChoiceSound(effect == resources->GetStageCocktailEffect(nullptr));
    } else {
        PaymentFailed(sender);
    }
}

engine::Sequence EffectSelect::SuccessSequence(engine::Ref<CocktailEffect> effect) {
    buttonsInteractable = false;
    Hide(true);
    co_yield engine::WaitForSeconds{0.2f};
    // Waits for the effect's own sequence to end before effectSelected is raised below.
    if (GameLogic* logic = The::gameLogic.Get(); logic && effect) co_yield logic->SetCocktailEffectSequence(effect.Get());
    if (GameLogic* logic = The::gameLogic.Get()) logic->effectSelected = true;
}

// ---- decoration ----

void DecorationSelectUIElement::Setup(DecorationSelect& owner, const ResourceManager::Decor& offered, int itemPrice) {
    controller = &owner;
    // Type and name are copied because the record belongs to a list that ends with
    // DecorationSelect::Setup.
    decorationType = offered.type;
    decorationName = offered.name;
    ShowPrice(itemPrice);
    if (ResourceManager* resources = The::resources.Get(); resources && decorationIcon)
        decorationIcon->sprite = resources->GetSpriteForDecoration(offered.type, offered.name);
}

void DecorationSelectUIElement::SelectButton() {
    if (!controller || !controller->buttonsInteractable) return;
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::MediumImpact);
    controller->DecorationSelected(*this, decorationType, decorationName);
}

std::array<SelectUIElement*, 3> DecorationSelect::Buttons() const {
    return {decorationButton[0].Get(), decorationButton[1].Get(), decorationButton[2].Get()};
}

void DecorationSelect::Setup() {
    if (InGameScreen* screen = Screen()) screen->SetupDecorationPointerBar();
    ResourceManager* resources = The::resources.Get();
    hasLockedDecor_ = false;
    // Without the catalogue the method returns just below, and no button of an earlier choice may
    // then come up.
    offered_ = {};
    if (!resources) return;
    std::vector<ResourceManager::Decor> list;
    // No stage decoration: the choice offers what the player has.
    if (auto stageDecor = resources->GetStageDecor(false)) list.push_back(*stageDecor);
    SeedFromTime();
    // Adds shuffled records until the list holds three and skips those already in it. The records
    // come by value, so the shuffle works on its own copy.
    auto addFrom = [&list](std::vector<ResourceManager::Decor> records) {
        ShuffleByKeys(records);
        for (auto& record : records)
            if (list.size() < 3 && std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
    };
    addFrom(resources->GetAllUnlockedDecorations());
    // Locked decorations fill just the remaining places: the stage decoration and one other
    // unlocked one leave room for a single locked one. Repeats are not used here, so the list may
    // stay shorter than three.
    if (list.size() < 3) addFrom(resources->GetLockedDecorations());
    ShuffleByKeys(list);
    for (std::size_t i = 0; i < decorationButton.size(); ++i) {
        offered_[i] = i < list.size() && decorationButton[i];
        if (!offered_[i]) continue;
        // An unlocked decoration is passed with -1, the same mark for free that the glass and
        // effect choices use.
        decorationButton[i]->Setup(*this, list[i], list[i].isUnlocked ? -1 : list[i].price);
        hasLockedDecor_ = hasLockedDecor_ || !list[i].isUnlocked;
    }
}

void DecorationSelect::Show() {
    SelectWidget::Show();
    // Starts the pointer together with the widget; a successful pick stops it in
    // DecorationSelected.
    if (InGameScreen* screen = Screen()) screen->StartDecorationPointerSequence();
}

void DecorationSelect::DecorationSelected(DecorationSelectUIElement& sender, DecorationCollection::DecorType decorType,
                                          const std::string& decorName) {
    ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    // What the button showed holds: a decoration offered without a price (the stage's own, even
    // a special one not owned yet) is free for this drink.
    if (sender.price < 0 || Var::gameSaveData.TryPayForDecoration(decorType, decorName)) {
        if (InGameScreen* screen = Screen()) {
            // The pointer is stopped before its position is used, so the decoration lands where it
            // stood at the press.
            screen->DecorationPointerStop();
            screen->SetDecorationToPointerPosition();
        }
        StartCoroutine(SuccessSequence(decorType, decorName));
        const auto stageDecor = resources->GetStageDecor(false);
        PlayChoiceSound(stageDecor && stageDecor->name == decorName);
    } else {
        PaymentFailed(sender);
    }
}

// The name is taken by value because the caller's reference points into the button, which a later
// Setup may overwrite while this sequence waits.
engine::Sequence DecorationSelect::SuccessSequence(DecorationCollection::DecorType decorType, std::string decorName) {
    buttonsInteractable = false;
    co_yield engine::WaitForSeconds{0.35f};
    Vibration::Vibrate(HapticTypes::Success);
    if (GameLogic* logic = The::gameLogic.Get()) {
        // Stored by type: a second pick of the same type replaces the first, while other types
        // stay.
        logic->selectedDecorations[decorType] = decorName;
        logic->decorationSelected = true;
    }
    // The widget stays on screen for the 0.35 s wait and leaves after the choice is recorded;
    // clearing buttonsInteractable first keeps its buttons from taking another press meanwhile.
    Hide(true);
}
