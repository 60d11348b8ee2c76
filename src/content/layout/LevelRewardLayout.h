#pragma once
// The level-complete page's reward stage and blendable strip, and the stage-complete page.

class LevelCompleteScreen;
class StageCompleteScreen;

namespace content {

/// Builds the reward stage's content (skin stand, percent label, unlock effect) under the page's
/// reward panel, the blendable strip under the page, and binds the skip and claim buttons.
void BuildLevelRewardContent(LevelCompleteScreen& screen);

/// Builds the stage-complete page's fill, texts, money and button.
void BuildStageCompleteContent(StageCompleteScreen& screen);

}  // namespace content
