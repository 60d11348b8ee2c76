#include "content/LoadingScene.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/GameUiLayout.h"
#include "content/Shaders.h"
#include "content/UiBuild.h"
#include "data/GameInitializer.h"
#include "data/ZarnokInitializer.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "ui/LoadingScreen.h"

namespace content {

namespace {
const engine::Color BAR_FRAME_COLOR{0.2f, 0.1f, 0.05f, 1.0f};
const engine::Color BAR_COLOR{1.0f, 0.85f, 0.2f, 1.0f};
const engine::Color TITLE_COLOR{0.35f, 0.15f, 0.04f, 1.0f};
const engine::Color TITLE_SHADOW_COLOR{1.0f, 0.93f, 0.8f, 0.8f};
}  // namespace

void BuildLoadingScene(const std::shared_ptr<const ContentSet>& content) {
    // The initializer keeps its object alive for the whole run; the catalogue rides on it, so the
    // remote unlock paths written into the catalogue at start-up stay with the game. When this
    // scene is loaded again later in the run (the console's map command), the surviving pair
    // serves: a second catalogue would take over the registry and then die with the duplicate
    // initializer that removes itself.
    if (!GameInitializer::Instance()) {
        engine::SceneObject* initializer = engine::SceneObject::Create("GameInitializer");
        BuildResourceManager(*initializer, content);
        initializer->AddComponent<ZarnokInitializer>();
    }

    engine::SceneObject* canvasObject = engine::SceneObject::Create("LoadingCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();
    engine::Transform* canvas = &canvasObject->transform();

    engine::RectTransform* background = ui::MakeStretched("Background", canvas);
    ui::AddImage(*background, "loading_background", engine::Color::white());

    // The game's name over the bar.
    engine::RectTransform* title = ui::MakeRect("Title", canvas, {0.5f, 0.3f}, {0.5f, 0.3f}, {900, 200});
    engine::Text* name = ui::AddText(*title, "<b>PELMORA</b>", 150);
    name->alignment = engine::TextAnchor::MiddleCenter;
    name->color = TITLE_COLOR;
    auto* shadow = title->gameObject().AddComponent<engine::Shadow>();
    shadow->effectColor = TITLE_SHADOW_COLOR;
    shadow->effectDistance = {4, -4};

    engine::RectTransform* frame = ui::MakeRect("LoadingBarFrame", canvas, {0.5f, 0.2f}, {0.5f, 0.2f}, {800, 60});
    ui::AddImage(*frame, "loading_bar_frame", BAR_FRAME_COLOR);
    engine::RectTransform* bar = ui::MakeStretched("LoadingBar", &frame->gameObject().transform());
    engine::Image* barImage = ui::AddImage(*bar, "loading_bar", BAR_COLOR);

    engine::Animator* fadeAnimator = ui::AddSceneFade(canvas);

    auto* loading = canvasObject->AddComponent<LoadingUI>();
    loading->fadeAnimator = fadeAnimator;
    loading->loadingBarParentRect = frame;
    loading->loadingBar = barImage;
}

void RegisterScenes(const std::shared_ptr<const ContentSet>& content) {
    // The copy captured here keeps the content alive for later loads.
    engine::SceneManager::RegisterScene(LOADING_SCENE_NAME, [content] { BuildLoadingScene(content); });
    RegisterGameUiTemplates();
    RegisterGameScene(content);
    RegisterShaders();
}

}  // namespace content
