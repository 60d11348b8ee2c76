#pragma once
// The random offer: while a special customer stands at the bar with a skin on a plate, the player
// may claim the skin for a rewarded advert (which leads to the reward screen) or decline it (the
// customer leaves and the main menu opens).

#include "foundation/WatchAdButton.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class Skin;

class RandomOfferScreen : public MenuScreen {
public:
    engine::Ref<WatchAdButton> claimAdButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::SceneObject> phraseContentObject;  // the customer's offer bubble
    engine::SequenceSlot noThanksDelayedCoroutine{*this};

    /// Saves the level as the last one offered (so it never offers again), then opens.
    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Called when the offer customer has arrived at the bar: the bubble, then the buttons.
    void ShowRandomOfferButtons();

    // ---- buttons ----
    void ClaimAdButton();
    void NoThanksButton();

    /// True while the claim's rewarded advert is showing.
    bool AdPending() const { return adPending_; }

    /// Render queue, keyword and toggle that lift the plate's skin above the background cover.
    static constexpr int PLATE_RENDER_QUEUE = 2501;

private:
    void OfferClaim();
    engine::Sequence ButtonsSequence();
    engine::Sequence NoThanksDelay();
    bool adPending_ = false;
    bool decided_ = false;
};
