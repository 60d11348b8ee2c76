/*
 * Answers the quit question: both buttons give click feedback if GameUI exists, then quit or close
 * the page.
 */
#include "ui/ExitGameScreen.h"

#include "data/The.h"
#include "platform/AndroidDevice.h"
#include "ui/GameUI.h"

void ExitGameScreen::Yes() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
    engine::AndroidDevice::Quit();
}

void ExitGameScreen::No() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
    Close(true);
}
