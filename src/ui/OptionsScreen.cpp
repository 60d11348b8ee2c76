/*
 * Runs the settings page and its on/off switches. The page adds its own bookkeeping to the base
 * Open and leaves through an advert, with the navigation done in the advert's callback. A click on
 * a switch flips the setting, keeps Var::settingsSaveData in step with it, redraws the switch from
 * State and saves.
 */
#include "ui/OptionsScreen.h"

#include "data/PelmoraApp.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "foundation/SaferInterstitials.h"
#include "foundation/Vibration.h"
#include "gameplay/World.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "platform/SceneObject.h"
#include "ui/DebugMenu.h"
#include "ui/GameUI.h"

namespace {
constexpr float MUSIC_TRANSITION = 0.667f;
// A switched-off icon stays visible but dimmed.
constexpr float DISABLED_ICON_ALPHA = 0.7f;

void Feedback() {
    if (GameUI* ui = The::gameUI.Get()) ui->ClickFeedback(HapticTypes::Selection);
}
}  // namespace

// ---------------------------------------------------------------- the panel

void OptionsScreen::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    // Reset on each open, since BackButton sets the flag and nothing else clears it.
    closing_ = false;
    if (withdrawConsentButton) withdrawConsentButton->SetActive(engine::Pelmora::remoteConfig().runtime.status != 0);
    if (GameUI* ui = The::gameUI.Get()) {
        ui->HideInGameTutorial(true);
        ui->HideCurrency();
    }
}

void OptionsScreen::BackButton() {
    // A second tap before the advert has closed would ask for a second advert.
    if (closing_) return;
    closing_ = true;
    Feedback();
    // The callback may run after the page is gone, so it holds a weak handle and does nothing when
    // that is empty.
    engine::Ref<OptionsScreen> self(this);
    SaferInterstitials::ShowInterstitial(PelmoraApp::AD_INTERSTITIAL_SETTINGS_CLOSED, [self] {
        OptionsScreen* options = self.Get();
        if (!options) return;
        // Options is not closed directly on this path: with the default flags and options at the
        // head of the chain, the base Open links the reopened page to it and closes it.
        if (MenuScreen* previous = options->previousMenu.Get(); previous && previous != options)
            previous->Open(true, true);
        else
            options->Close(true);
    });
}

void OptionsScreen::WithdrawConsentButton() {
    Feedback();
    engine::Pelmora::revokeGdprConsent();
}

void OptionsScreen::DebugButton() {
    if (!engine::Application::isDebugBuild()) return;
    Feedback();
    if (DebugMenu* debugMenu = engine::FindObjectOfType<DebugMenu>(true)) debugMenu->Toggle();
}

// ---------------------------------------------------------------- one switch

void SettingsButton::OnEnable() { Refresh(); }

// Music is read from the save data, while vibration and audio are read from the systems that apply
// them.
bool SettingsButton::State() const {
    switch (settingType) {
        case SettingType::Vibration: return Vibration::enabled;
        case SettingType::Music: return Var::settingsSaveData.musicEnabled;
        case SettingType::Audio: return Audio::Enabled();
    }
    return false;
}

void SettingsButton::Click() {
    switch (settingType) {
        case SettingType::Vibration:
            Vibration::enabled = !Vibration::enabled;
            Var::settingsSaveData.vibrationsEnabled = Vibration::enabled;
            // The player feels what was just switched on.
            if (Vibration::enabled) Vibration::Vibrate();
            break;
        case SettingType::Music:
            // Flipped before the call below, which is the same for both directions.
            Var::settingsSaveData.musicEnabled = !Var::settingsSaveData.musicEnabled;
            if (World* world = The::world.Get())
                world->SwitchMusicSource(world->mainMenuSource.Get(), 1.0f, MUSIC_TRANSITION);
            break;
        case SettingType::Audio:
            Audio::SetEnabled(!Audio::Enabled());
            Var::settingsSaveData.audioEnabled = Audio::Enabled();
            break;
    }
    // After the flip, so that a sound or vibration just switched off gives no feedback of its own.
    Feedback();
    Refresh();
    // Saved last, once the case above has put the new value into the save data.
    Var::settingsSaveData.Save();
}

void SettingsButton::Refresh() { ToggleBackground(State()); }

void SettingsButton::ToggleBackground(bool toggle) {
    // Without a resource manager the old sprite stays, but the icon's alpha still follows the
    // setting.
    if (backgroundImage) {
        if (ResourceManager* resources = The::resources.Get())
            backgroundImage->sprite =
                toggle ? resources->sprites.settingsButtonEnabled : resources->sprites.settingsButtonDisabled;
    }
    if (icon) icon->color.a = toggle ? 1.0f : DISABLED_ICON_ALPHA;
}
