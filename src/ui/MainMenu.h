#pragma once
// The page shown while the customer of this visit waits at the bar: the order as a speech bubble
// with a preview of the order card, and the ways on: play, the bar, the inventory, the customize
// page and the settings. Before it shows itself it may divert to the random offer or, once per
// save, to the rate-us prompt.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class StageUIElement;

class MainMenu : public MenuScreen {
public:
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> barButton;
    engine::Ref<engine::Button> inventoryButton;
    engine::Ref<engine::Button> customButton;
    engine::Ref<engine::SceneObject> lockObject;            // over the bar button; hidden on open
    engine::Ref<engine::Text> barButtonText;
    engine::Ref<engine::SceneObject> orderBubbleContent;    // shown 1 s after opening
    engine::Ref<engine::SceneObject> simpleOrderBubble;     // the look for a customer without a chest
    engine::Ref<engine::SceneObject> chestOrderBubble;      // the look for a customer with a chest
    engine::Ref<engine::RectTransform> simpleCardArea;
    engine::Ref<engine::RectTransform> chestCardArea;
    engine::Ref<engine::Image> chestBoxBubbleBackgroundImage;
    engine::Ref<engine::Image> chestBoxImage;
    engine::Ref<engine::Outline> orderBubbleFreeOutline;
    engine::Ref<engine::RectTransform> cardArea;            // the card area in use
    engine::Ref<StageUIElement> orderGlassElement;          // the preview card; none without a glass

    /// Diverts to the random offer or the rate-us prompt when due, else shows the menu.
    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Closes the menu and opens the rate-us prompt after the current page's close time.
    bool ShowRateUs();

    // Button handlers. Once one of them leaves the menu, the menu takes no more presses until it
    // is opened again (a second tap would run a second flow on top of the first).
    void StartGameButton();
    void BarButton();
    void InventoryButton();
    void CustomButton();
    void SettingsButton();
    /// Through the curtain into the bar in upgrade mode.
    void MoveToBar();
    /// The settings button's interactable flag follows `toggle`.
    void ToggleButtons(bool toggle);

    /// True from a leaving press until the menu is opened again.
    bool leaving() const { return leaving_; }

private:
    void ShowBubble();
    void LeaveThroughCurtain(MenuScreen* target);
    void BuildPreviewCard();
    engine::Sequence BubbleSequence(bool chest);
    static engine::Sequence BarSequence();
    bool leaving_ = false;
    bool reportedMissingRateUs_ = false;
    engine::SequenceSlot bubbleSequence_{*this};
};
