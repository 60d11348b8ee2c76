#pragma once
// The UI of the scene "Game": the canvas with the UI root, its pages, the money counter, the
// curtain, the fade and the hint; and the UI templates (the flying coin).

#include <vector>

#include "platform/Math.h"

class GameUI;

namespace content {

/// Name of the flying coin's template.
inline constexpr const char* UI_COIN_TEMPLATE = "UICoin";

/// Builds the UI canvas with the UI root and everything under it in the scene being built, plus
/// the event system that turns touches into clicks; `cardTints` colour the normal order cards.
/// Returns the UI root.
GameUI* BuildGameUi(const std::vector<engine::Color>& cardTints = {});

/// Registers the UI templates (the flying coin).
void RegisterGameUiTemplates();

}  // namespace content
