#pragma once
// The UI side of the level loop: forwards what play tells the screen to the HUD, the in-play page,
// the money counter, the curtain, the level-complete page and the lucky-wheel page. It sits on the
// UI root's object and registers itself as The::levelLoopView when created.

#include "gameplay/LevelLoopView.h"

class GameUI;

class LevelLoopViewUI : public LevelLoopView {
public:
    void Awake() override;

    void BuildOrderCards() override;
    void ShowGlassMarkers() override;
    void HideGlassMarkers(bool animate) override;
    void HideLevelLabel() override;
    void ShowOrderCards(float delay) override;
    void DropCurrentOrderGlass(float delay) override;
    void HideOrderCards() override;
    void ShowPainText(bool heavy) override;

    void ShowCompleteHeader() override;
    void HideCompleteHeader() override;
    void HideDeleteCocktailButton() override;
    Offer ShowGlassSelect(float delay) override;
    Offer ShowEffectSelect(float delay) override;
    Offer ShowDecorationSelect(float delay) override;
    void HideChoicesAtOnce() override;
    void ShowMoneyForChoices() override;
    float LevelCompleteAnimationSpeed() override;
    void ShowRatingContent() override;
    void GirlEmote() override;
    void OpenRewardLuckyWheel(CustomerType customerType, LuckyWheelStyle style) override;
    void OpenLuckyWheelScreen() override;
    void CloseCurtain(bool animate) override;
    void OpenCurtain() override;

private:
    GameUI* Root() const;
};
