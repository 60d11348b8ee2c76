/*
 * Keeps a single initializer alive across scene loads through the static instance_, and loads the
 * saved progress before start-up is marked done.
 */
#include "data/GameInitializer.h"

#include "data/Var.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

void GameInitializer::Awake() {
    GameInitializer* current = instance_.Get();
    if (!current) {
        instance_ = this;
    } else if (current != this) {
        engine::Destroy(&gameObject());
        // Returning here keeps the duplicate, already handed to Destroy, from being made
        // persistent.
        return;
    }
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
}

void GameInitializer::InitializeGameAfterLoading() {
    Var::gameSaveData.Load();
    initialized = true;
}

void GameInitializer::ResetForTests() {
    instance_.Reset();
    initialized = false;
}

namespace {
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register(&GameInitializer::ResetForTests);
}  // namespace
