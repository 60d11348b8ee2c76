/*
 * Fills and opens the page of a lost level and handles its one button. Open picks a phrase and a
 * caption, then starts the delayed pain text; ContinueButton asks for an interstitial whose
 * callback restarts the scene.
 */
#include "ui/GameOverScreen.h"

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/SaferInterstitials.h"
#include "gameplay/GameLogic.h"
#include "gameplay/PlayerHand.h"
#include "platform/Random.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"

void GameOverScreen::Open(bool useAnimation, bool setPreviousMenu) {
    if (loseText) {
        ResourceManager* resources = The::resources.Get();
        const auto* phrases = resources ? &resources->phrases.gameOverPhrases : nullptr;
        // The empty check keeps the index valid: with 4 phrases it must stay within 0 to 3.
        // Without resources or phrases the text is blank.
        loseText->text = phrases && !phrases->empty()
                             ? (*phrases)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(phrases->size())))]
                             : std::string();
    }
    MenuScreen::Open(useAnimation, setPreviousMenu);
    GameLogic* logic = The::gameLogic.Get();
    const bool bonus = logic && logic->isBonusLevel;
    if (buttonRestartText) buttonRestartText->gameObject().SetActive(!bonus);
    if (buttonContinueText) buttonContinueText->gameObject().SetActive(bonus);
    if (gameObject().activeInHierarchy()) StartCoroutine(PainTextSequence());
}

engine::Sequence GameOverScreen::PainTextSequence() {
    // The hand and the interface are looked up after the wait, so objects replaced meanwhile are
    // not used.
    co_yield engine::WaitForSeconds{0.5f};
    PlayerHand* hand = The::hand.Get();
    GameUI* ui = The::gameUI.Get();
    if (hand && hand->deepCut && ui && ui->hud) ui->hud->ShowPainText(HudUI::PainType::Heavy);
}

void GameOverScreen::ContinueButton() {
    if (!buttonInteractive) return;
    // Cleared before the ad is requested, so a second press cannot request another.
    buttonInteractive = false;
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
    SaferInterstitials::ShowInterstitial("ad_interstitial_gameover_restart", [] {
        GameLogic* logic = The::gameLogic.Get();
        // Bonus levels are never reached; their continue does nothing.
        if (logic && !logic->isBonusLevel) logic->RestartScene(0.75f);
    });
}
