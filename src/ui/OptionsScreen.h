#pragma once
// The settings panel: sound, music and vibration switches, the consent-withdrawal button when
// consent rules apply, and the debug entry of debug builds. Its own back button shows an
// interstitial before it returns to the page it was opened over.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/MenuScreen.h"

class OptionsScreen : public MenuScreen {
public:
    engine::Ref<engine::SceneObject> withdrawConsentButton;

    void Open(bool useAnimation, bool setPreviousMenu) override;
    /// Shows the settings-closed interstitial, then reopens the page the options were opened over
    /// (or just closes when there is none). Taps while the advert is pending are ignored.
    void BackButton();
    void WithdrawConsentButton();
    /// Toggles the debug menu in a debug build; does nothing in a release build.
    void DebugButton();

    /// True from a back tap until the options are opened again.
    bool closing() const { return closing_; }

private:
    bool closing_ = false;
};

/// One switch of the settings panel.
class SettingsButton : public engine::Component {
public:
    enum class SettingType { Audio = 0, Music = 1, Vibration = 2 };

    SettingType settingType = SettingType::Audio;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> icon;

    /// The switch shows the current setting whenever it is enabled.
    void OnEnable() override;
    /// Flips the setting, applies it at once and saves the settings file.
    void Click();
    /// Shows the current state of the setting.
    void Refresh();
    void ToggleBackground(bool toggle);
    /// The current state of this switch's setting.
    bool State() const;
};
