#pragma once
// The quit confirmation the back key opens.

#include "ui/MenuScreen.h"

class ExitGameScreen : public MenuScreen {
public:
    /// Quits the application.
    void Yes();
    /// Closes the confirmation.
    void No();
};
