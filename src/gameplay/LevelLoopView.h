// What the level loop tells the screen: the order cards, the glass markers, the level label and
// the pain text during play, and the header, the choices, the money and the level-complete page
// at the level's end. The game controller and the player call it; a UI component implements it
// and registers itself as The::levelLoopView, so play never includes the UI.
#pragma once

#include "gameplay/Customer.h"
#include "gameplay/LuckyWheelStyle.h"
#include "platform/Component.h"

class JuiceGlass;

class LevelLoopView : public engine::Component {
public:
    /// What a choice offers once it is set up.
    struct Offer {
        bool shown = false;      ///< The choice opened (false when there was nothing to choose).
        bool hasLocked = false;  ///< At least one item carries a price: the money counter is due.
    };

    // ---- play ----
    /// Builds the order cards of the level once the visit is known.
    virtual void BuildOrderCards() = 0;
    /// Builds the glass markers of the stage and shows them 1 s later.
    virtual void ShowGlassMarkers() = 0;
    /// Hides the glass markers (with their animation when asked); cancels a pending show.
    virtual void HideGlassMarkers(bool animate) = 0;
    /// Hides the level label and switches it off after its animation.
    virtual void HideLevelLabel() = 0;
    /// Shows the order cards after `delay` scaled seconds.
    virtual void ShowOrderCards(float delay) = 0;
    /// Drops the current card's glass after `delay` scaled seconds.
    virtual void DropCurrentOrderGlass(float delay) = 0;
    /// Hides the order cards.
    virtual void HideOrderCards() = 0;
    /// Pops a finger-cut (light) or game-over (heavy) phrase.
    virtual void ShowPainText(bool heavy) = 0;

    // ---- the level end ----
    virtual void ShowCompleteHeader() = 0;
    virtual void HideCompleteHeader() = 0;
    virtual void HideDeleteCocktailButton() = 0;
    /// Sets up the glass choice at once and shows it after `delay`.
    virtual Offer ShowGlassSelect(float delay) = 0;
    /// Sets up the cocktail-effect choice; it stays closed when nothing can be chosen.
    virtual Offer ShowEffectSelect(float delay) = 0;
    /// Sets up the decoration choice with its timing bar and shows both after `delay`.
    virtual Offer ShowDecorationSelect(float delay) = 0;
    /// Hides the blendable and decoration choices without animation.
    virtual void HideChoicesAtOnce() = 0;
    /// The money counter comes in for a choice that offers something to buy; the cards move down.
    virtual void ShowMoneyForChoices() = 0;
    /// The playback speed of the level-complete page (the divisor of the level-end waits).
    virtual float LevelCompleteAnimationSpeed() = 0;
    /// The rating panel of the level-complete page.
    virtual void ShowRatingContent() = 0;
    /// The customer's reaction on the level-complete page.
    virtual void GirlEmote() = 0;
    /// Sets up and opens the reward lucky wheel for a customer and style.
    virtual void OpenRewardLuckyWheel(CustomerType customerType, LuckyWheelStyle style) = 0;
    /// Opens the lucky-wheel page as it stands.
    virtual void OpenLuckyWheelScreen() = 0;
    /// Closes the curtain (with its animation when asked).
    virtual void CloseCurtain(bool animate) = 0;
    virtual void OpenCurtain() = 0;
};
