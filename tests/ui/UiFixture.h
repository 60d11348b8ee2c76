#pragma once
// A game scene reduced to what the UI needs: a catalogue, a game controller that hosts sequences
// but runs no game flow of its own, and the real UI root with its pages.

#include <string>

#include "content/GameUiLayout.h"
#include "data/GameInitializer.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/GameLogic.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"
#include "ui/GameUI.h"
#include "ui/MenuScreen.h"

class UiFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        GameInitializer::initialized = true;  // no start-up steps in these scenes
        content::RegisterGameUiTemplates();
        engine::SceneManager::RegisterScene("UiTest", [this] { Build(); });
        engine::SceneManager::LoadScene("UiTest");
        Tick();
    }
    void TearDown() override { EngineFixture::TearDown(); }

    void Build() {
        engine::SceneObject* catalogue = Make("Resources");
        resources = catalogue->AddComponent<ResourceManager>();
        resources->templates.UICoin = content::UI_COIN_TEMPLATE;

        // The controller's own flow (state choice at scene start, back key) stays off: the tests
        // drive the UI directly. Its object still hosts the sequences that outlive pages.
        engine::SceneObject* controller = Make("GameLogic");
        controller->SetActive(false);
        logic = controller->AddComponent<GameLogic>();
        logic->SetEnabled(false);
        controller->SetActive(true);

        ui = content::BuildGameUi();
    }

    void SetState(GameLogic::GameState state) { logic->currentGameState = state; }

    TempFolder folder;
    engine::Ref<ResourceManager> resources;
    engine::Ref<GameLogic> logic;
    engine::Ref<GameUI> ui;
};
