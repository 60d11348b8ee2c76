#pragma once
// The debug page: commands for testing (restart, reset the save, skip a level, add money, the
// frame-rate counter, the menu background, unlock everything). The registry's open does nothing
// for it; it is shown and hidden only through Toggle, from the options page's debug button in a
// debug build, or anywhere once the remote tuning turns it on.

#include "ui/MenuScreen.h"

class DebugMenu : public MenuScreen {
public:
    // Amount AddCoins gives.
    static constexpr double COINS_ADDED = 1000;

    void Open(bool useAnimation, bool setPreviousMenu) override {
        (void)useAnimation;
        (void)setPreviousMenu;
    }
    // Shows the page in a debug build or when the tuning value enableDebugMenu is 1.
    void Enable();
    // Hides the page when shown, else Enable().
    void Toggle();

    void Restart();
    void ResetSaveData();
    void SkipLevel();
    void AddCoins();
    void ToggleFPS();
    void SwitchMenuBackground();
    void UnlockAllBlendables();
    void UnlockAllGlasses();
    void UnlockAllDecorations();
    void UnlockAllBlenders();
    void UnlockAllHands();
};
