#pragma once
// The money counter at the top of the UI: a coin icon and the player's dollars.
//
// It shows the game controller's displayed balance, which can run behind the saved one while an
// award is animated: the award is saved at once, then coins burst out of the award's source, fly
// to the coin icon and add one dollar each as they land; whatever exceeds the number of coins is
// added in one step a second later.

#include <string>
#include <utility>

#include "data/Var.h"
#include "platform/AnimationCurve.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class CurrencyUI : public engine::Component {
public:
    static const int POP_TRIGGER;
    static const int HIDE_TRIGGER;

    engine::Ref<engine::AudioSource> audioSource;
    engine::AnimationCurve currencyExplosionAnimationCurve;  // progress of a coin's burst
    engine::AnimationCurve currencyScaleCurve;               // a coin's scale during its burst
    engine::AnimationCurve currencyFlyAnimationCurve;        // progress of a coin's flight
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> coinTransform;          // the coin icon every coin flies to
    engine::Ref<engine::Text> text;                          // the balance; its transform pops
    engine::Color redPopColor;                               // balance colour in a "can't afford" pop
    engine::Color dollarTextColor;                           // the balance's normal colour
    engine::SequenceSlot currencyPopCoroutine{*this};        // the running pop

    // Shows the displayed balance; with setFromSave the displayed balance is first reset to the save.
    void Refresh(bool setFromSave);
    // Awards `value`: saves it at once (with saveValue) and flies up to maxObjects coins from
    // startPoint to the counter, each adding one to the displayed balance when it lands.
    void PlayCurrencyAnimation(Var::CurrencyType currencyType, int value, engine::Transform* startPoint,
                               bool worldSpace, int maxObjects, float posZ, bool saveValue);
    // The red "can't afford" pop.
    void PlayPop(Var::CurrencyType currencyType, int value);
    // Replaces the running pop by a new one of amount x 0.1 while the counter is shown.
    void CurrencyPop(Var::CurrencyType currencyType, float amount, bool applyRedColor);
    // The coin template's name and the coin icon the coins fly to.
    std::pair<std::string, engine::SceneObject*> GetCurrencyAnimationData(Var::CurrencyType currencyType) const;

private:
    engine::Sequence RestSequence(Var::CurrencyType currencyType, int rest);
    engine::Sequence CoinSequence(Var::CurrencyType currencyType, int index, engine::Ref<engine::SceneObject> source,
                                  engine::Vector3 sourcePosition, bool worldSpace);
    engine::Sequence PopSequence(float p, bool applyRedColor);
    void CoinLanded(Var::CurrencyType currencyType);
};
