#pragma once
// The contents of the level-complete and game-over pages, and the strip's wheel badge template.

class GameOverScreen;
class LevelCompleteScreen;

namespace content {

/// Template name of the progression strip's wheel badge.
inline constexpr const char* PROGRESSION_ON_GLASS_TEMPLATE = "ProgressionOnGlass";

/// Builds the rating panel (bars, stars), the score panel, the speech bubble, the money text, the
/// progression strip and the buttons under the level-complete page, and binds them.
void BuildLevelCompleteContent(LevelCompleteScreen& screen);

/// Builds the game-over page's phrase and its restart button.
void BuildGameOverContent(GameOverScreen& screen);

/// Registers the wheel badge template.
void RegisterLevelCompleteTemplates();

}  // namespace content
