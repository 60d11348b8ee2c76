#pragma once
// The menu pages of the scene "Game": the main menu with its order bubble, the settings panel,
// the quit confirmation and the rate-us prompt.

class MainMenu;
class OptionsScreen;
class ExitGameScreen;
class RateUsScreen;

namespace content {

/// Fills the main menu's page: the tap-to-start area, the order bubble in both looks and the
/// bar, inventory, customize and settings buttons.
void BuildMainMenu(MainMenu& menu);
/// Fills the settings panel: the sound, music and vibration switches, the consent, debug and
/// back buttons.
void BuildOptionsScreen(OptionsScreen& options);
/// Fills the quit confirmation with its yes and no buttons.
void BuildExitGameScreen(ExitGameScreen& exit);
/// Fills the rate-us prompt: the stars, the rate button and the late no-thanks button.
void BuildRateUsScreen(RateUsScreen& rateUs);

}  // namespace content
