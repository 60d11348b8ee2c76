#pragma once
// The four three-button choices of the in-play page: the next blendable, a glass to swap the
// finished drink into, a cocktail effect and a decoration placed with the timing bar. All four
// show their buttons one after another, pop them while idle, take one click while interactable
// and hide; the last three charge a price for items the player does not own.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/ResourceManager.h"
#include "gameplay/DecorationCollection.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class Vegetable;
class JuiceGlass;
class CocktailEffect;
class BlendableSelect;
class GlassSelect;
class EffectSelect;
class DecorationSelect;

/// One button of a choice.
class SelectUIElement : public engine::Component {
public:
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;
    engine::Ref<engine::Animator> animator;  // the button's animation; gets "Pop"
    engine::Ref<engine::RectTransform> rectTransform;

    /// Bound to the button's click: chooses this item while its widget takes clicks.
    virtual void SelectButton() = 0;
};

/// What the four widgets share: the show with its staggered buttons, the idle pops and the hide.
class SelectWidget : public engine::Component {
public:
    static const int SHOW_TRIGGER;
    static const int HIDE_TRIGGER;

    engine::Ref<engine::Animator> animator;  // "Show", "Hide"
    bool buttonsInteractable = false;
    engine::SequenceSlot idlePopCoroutine{*this};  // the running idle-pop loop

    /// Shows the widget; its buttons appear one by one and become clickable 0.833 s later.
    virtual void Show();
    /// Stops the idle pops; with animation plays "Hide" (and stops taking presses), else
    /// deactivates the widget.
    void Hide(bool animate);
    /// Whether the last set-up put an item on at least one button.
    bool HasOffers() const { return std::find(offered_.begin(), offered_.end(), true) != offered_.end(); }

protected:
    /// The three buttons (missing ones read as null).
    virtual std::array<SelectUIElement*, 3> Buttons() const = 0;
    /// Which buttons carry an item after the set-up; the others stay hidden.
    std::array<bool, 3> offered_{};
    engine::Sequence ButtonSequence();
    engine::Sequence IdlePopSequence();
};

/// Seeds the shared generator with the scaled time since start in whole seconds (halves to even).
void SeedFromTime();

class BlendableSelectUIElement : public SelectUIElement {
public:
    engine::Ref<engine::Image> blendableIcon;
    engine::Ref<BlendableSelect> controller;
    std::shared_ptr<Vegetable> blendable;

    void Setup(BlendableSelect& owner, std::shared_ptr<Vegetable> offered);
    void SelectButton() override;
};

class BlendableSelect : public SelectWidget {
public:
    std::array<engine::Ref<BlendableSelectUIElement>, 3> blendableButton;
    std::vector<std::shared_ptr<Vegetable>> randomizedVegies;

    /// Offers the controller's blendables in a fresh order (every caller shuffles).
    void Setup(bool randomizeList);
    void BlendableSelected(const std::shared_ptr<Vegetable>& blendable);

protected:
    std::array<SelectUIElement*, 3> Buttons() const override;
};

/// A paying element: price text and the not-enough-money marker.
class PayingSelectUIElement : public SelectUIElement {
public:
    static const int POP_TRIGGER;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Animator> notEnoughCoinAnimator;  // "Pop"
    int price = -1;  // -1 when owned (or free)

    /// Shows the price when there is one.
    void ShowPrice(int itemPrice);
    /// The not-enough-money marker is activated and pops.
    virtual void PlayNotEnoughCoins();
};

class GlassSelectUIElement : public PayingSelectUIElement {
public:
    engine::Ref<engine::RectTransform> glassPoint;
    engine::Ref<GlassSelect> controller;
    engine::Ref<JuiceGlass> glass;

    void Setup(GlassSelect& owner, JuiceGlass* offered, int itemPrice);
    void SelectButton() override;
};

class EffectSelectUIElement : public PayingSelectUIElement {
public:
    engine::Ref<engine::Image> decorationIcon;
    engine::Ref<EffectSelect> controller;
    engine::Ref<CocktailEffect> effect;

    void Setup(EffectSelect& owner, CocktailEffect* offered, int itemPrice);
    void SelectButton() override;
};

class DecorationSelectUIElement : public PayingSelectUIElement {
public:
    engine::Ref<engine::Image> decorationIcon;
    engine::Ref<DecorationSelect> controller;
    DecorationCollection::DecorType decorationType = DecorationCollection::DecorType::None;
    std::string decorationName;

    void Setup(DecorationSelect& owner, const ResourceManager::Decor& offered, int itemPrice);
    /// Only pops the marker (it is left as the scene has it).
    void PlayNotEnoughCoins() override;
    void SelectButton() override;
};

/// The widgets that charge for what they offer.
class PayingSelectWidget : public SelectWidget {
public:
    engine::Ref<engine::Text> header;

protected:
    /// The choice sound: good for the stage's own item, else bad.
    static void PlayChoiceSound(bool isStageItem);
    /// Not enough money: the counter's red pop, the element's marker and the sound.
    static void PaymentFailed(PayingSelectUIElement& sender);
};

class GlassSelect : public PayingSelectWidget {
public:
    std::array<engine::Ref<GlassSelectUIElement>, 3> selectionButtons;
    bool hasLockedGlass() const { return hasLockedGlass_; }

    void Setup();
    void GlassSelected(GlassSelectUIElement& sender);

protected:
    std::array<SelectUIElement*, 3> Buttons() const override;

private:
    engine::Sequence SuccessSequence(engine::Ref<JuiceGlass> glass);
    bool hasLockedGlass_ = false;
};

class EffectSelect : public PayingSelectWidget {
public:
    std::array<engine::Ref<EffectSelectUIElement>, 3> selectionButtons;
    bool hasLockedEffect() const { return hasLockedEffect_; }
    /// Set when nothing offered can be taken or bought and nothing is owned: the choice is
    /// skipped as for a customer who skips it.
    bool nothingToChoose = false;

    void Setup();
    void EffectSelected(EffectSelectUIElement& sender);

protected:
    std::array<SelectUIElement*, 3> Buttons() const override;

private:
    engine::Sequence SuccessSequence(engine::Ref<CocktailEffect> effect);
    bool hasLockedEffect_ = false;
};

class DecorationSelect : public PayingSelectWidget {
public:
    std::array<engine::Ref<DecorationSelectUIElement>, 3> decorationButton;
    bool hasLockedDecor() const { return hasLockedDecor_; }

    void Setup();
    /// Also starts the timing bar's pointer.
    void Show() override;
    void DecorationSelected(DecorationSelectUIElement& sender, DecorationCollection::DecorType decorType,
                            const std::string& decorName);

protected:
    std::array<SelectUIElement*, 3> Buttons() const override;

private:
    engine::Sequence SuccessSequence(DecorationCollection::DecorType decorType, std::string decorName);
    bool hasLockedDecor_ = false;
};

/// Shuffles in place on one key per item drawn in order from the shared generator; ties keep
/// their order.
template <class T>
void ShuffleByKeys(std::vector<T>& items) {
    std::vector<std::pair<float, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(engine::Random::value(), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(items.size());
    for (const auto& key : keys) shuffled.push_back(items[key.second]);
    items = std::move(shuffled);
}
