#include "ui/LoadingScreen.h"

#include <algorithm>

#include "data/GameInitializer.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/PelmoraSdk.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

const int LoadingUI::CLOSE_TRIGGER = engine::Animator::StringToHash("CloseGame");
const int LoadingUI::OPEN_TRIGGER = engine::Animator::StringToHash("OpenGame");

namespace {
// Share of the bar the SDK's start-up fills; the scene load fills the rest.
constexpr float SDK_SHARE = 0.85f;

GameInitializer* Initializer() {
    GameInitializer* initializer = GameInitializer::Instance();
    if (!initializer) engine::Debug::LogError("No game initializer in the loading scene");
    return initializer;
}
}  // namespace

void LoadingUI::Start() {
    loadingCoroutine.Run(LoadingSequence());
}

void LoadingUI::SetLoadingFill(float fillAmount) {
    if (!loadingBarParentRect || !loadingBar) return;
    const float width = loadingBarParentRect->rect().width;
    engine::RectTransform* bar = loadingBar->rectTransform();
    if (bar) bar->SetOffsetMax({engine::Mathf::Lerp(loadingOffset - width, 0.0f, fillAmount), 0.0f});
}

engine::Sequence LoadingUI::LoadingSequence() {
    SetLoadingFill(0.0f);
    if (fadeAnimator) fadeAnimator->SetTrigger(OPEN_TRIGGER);
    co_yield engine::WaitForSeconds{0.5f};

    // The bar creeps forward by one frame's time per frame, but never ahead of the SDK.
    co_yield nullptr;
    const float step = engine::Time::deltaTime();
    float t = 0.0f;
    for (;;) {
        t = std::min(t + step, SDK_SHARE * Pelmora::initializedProgress());
        SetLoadingFill(t);
        co_yield nullptr;
        if (t >= SDK_SHARE) break;
    }

    if (GameInitializer* initializer = Initializer()) initializer->InitializeGameBeforeLoading();
    gameLoad_ = engine::SceneManager::LoadSceneAsync(GAME_SCENE_NAME);
    gameLoad_->allowSceneActivation = false;

    while (gameLoad_->progress() < 0.9f) {
        SetLoadingFill(engine::Mathf::Lerp(SDK_SHARE, 1.0f, t));
        co_yield nullptr;
    }
    SetLoadingFill(1.0f);
    co_yield engine::WaitForSeconds{0.2f};

    if (fadeAnimator) fadeAnimator->SetTrigger(CLOSE_TRIGGER);
    co_yield engine::WaitForSeconds{0.5f};

    // The save is loaded, migrated and validated before the game scene is allowed to start.
    if (GameInitializer* initializer = Initializer()) initializer->InitializeGameAfterLoading();
    gameLoad_->allowSceneActivation = true;
}
