#pragma once
// The page of a lost level: a phrase, the restart through an interstitial, and the heavy pain text
// after a deep cut.

#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class GameOverScreen : public MenuScreen {
public:
    engine::Ref<engine::Text> loseText;
    /// The two captions of the one button: restart, or continue during a bonus level.
    engine::Ref<engine::Text> buttonRestartText;
    engine::Ref<engine::Text> buttonContinueText;
    /// Cleared by the first press.
    bool buttonInteractive = true;

    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Restarts the level after an interstitial; later presses do nothing.
    void ContinueButton();

private:
    engine::Sequence PainTextSequence();
};
