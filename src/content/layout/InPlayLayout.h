#pragma once
// The in-play part of the game scene's UI: the in-play page with its grade mark, header, timing
// bar, delete-cocktail button, pain vignette and the four choices; the HUD with the order cards,
// glass markers, level label, blendable list, pain text and thumbs; and their templates.

#include <vector>

#include "platform/Math.h"

class HudUI;
class InGameScreen;

namespace content {

/// Template names of the in-play pieces.
inline constexpr const char* ORDER_CARD_TEMPLATE = "UIOrderCard";
inline constexpr const char* GLASS_BAND_TEMPLATE = "UIGlassBand";
inline constexpr const char* GLASS_MARKER_TEMPLATE = "UIGlassMarker";
inline constexpr const char* STAGE_FRUIT_TEMPLATE = "UIStageFruit";
inline constexpr const char* VEGGIE_CELL_TEMPLATE = "UIVeggieCell";

/// Fills the in-play page built by the page list.
void BuildInPlayScreen(InGameScreen& screen);
/// Fills the HUD; `cardTints` are the backgrounds of the normal order cards.
void BuildHud(HudUI& hud, const std::vector<engine::Color>& cardTints);
/// Registers the in-play templates, and a 2D picture for every glass of the catalogue (replacing
/// the empty placeholder the content gives the names it only mentions).
void RegisterInPlayTemplates();

}  // namespace content
