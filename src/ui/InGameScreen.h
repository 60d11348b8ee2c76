#pragma once
// The in-play page. Its widgets (blendable choice, grade mark, pain vignette) come later; until
// then the entry points the gameplay calls do nothing and the page opens and closes as a plain page.

#include "ui/MenuScreen.h"

class InGameScreen : public MenuScreen {
public:
    /// The decoration timing bar and its great zone; their widths set the decoration rating.
    engine::Ref<engine::RectTransform> decorPositionBarRectTransform;
    engine::Ref<engine::RectTransform> decorGreatPositionRectTransform;

    void ShowBlendableSelect(float /*delay*/, bool /*randomizeList*/) {}
    void ShowBlendMark(float /*unclampedCutAmount*/, float /*perfectCutAmount*/, float /*hideDelay*/) {}
    void ShowPainVignette() {}
    // Hooks the blending input calls when a blend starts and ends.
    void OnStartedBlending() {}
    void OnEndedBlending() {}
};
