#pragma once
// The only page of the loading scene: fades in, fills its bar with the publisher SDK's start-up
// progress, runs the initializer's two steps around the background load of the game scene, fades
// out and lets the game scene take over.

#include <memory>
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class LoadingUI : public engine::Component {
public:
    static const int CLOSE_TRIGGER;
    static const int OPEN_TRIGGER;
    static constexpr const char* GAME_SCENE_NAME = "Game";

    engine::Ref<engine::Animator> fadeAnimator;               // the loading scene's fade
    engine::Ref<engine::RectTransform> loadingBarParentRect;  // the bar's frame
    engine::Ref<engine::Image> loadingBar;                    // the bar, stretched across the frame
    float loadingOffset = 50.0f;                              // the bar's width at fill 0, canvas units

    void Start() override;

    // Sets the bar's width: loadingOffset at 0, the whole frame at 1.
    void SetLoadingFill(float fillAmount);
    // The whole loading run, from the fade-in to allowing the game scene to activate.
    engine::Sequence LoadingSequence();

    // The background load of the game scene once it has started (tests read it).
    const std::shared_ptr<engine::AsyncOperation>& gameLoad() const { return gameLoad_; }

private:
    engine::SequenceSlot loadingCoroutine{*this};
    std::shared_ptr<engine::AsyncOperation> gameLoad_;
};
