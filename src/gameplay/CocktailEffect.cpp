/*
 * Runs the timed entrance of a cocktail effect. Awake starts a coroutine that plays the sounds in
 * the decoration state, hides the listed objects and shows them again after the timer.
 */
#include "gameplay/CocktailEffect.h"

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"
#include "gameplay/GameLogic.h"

void CocktailEffect::Awake() {
    GameEffect::Awake();
    StartCoroutine(AppearSequence());
}

engine::Sequence CocktailEffect::AppearSequence() {
    GameLogic* logic = The::gameLogic.Get();
    if (logic && logic->currentGameState == GameLogic::GameState::Decoration) {
        if (ResourceManager* resources = The::resources.Get())
            Audio::PlayClip(resources->sounds.cocktailEffectAppear.get(), 1.0f, 1.0f, false);
        if (appearSoundEffect) Audio::PlayClip(appearSoundEffect.get(), 1.0f, 1.0f, false);
    }
    for (auto& object : enableObjectsAterTime)
        if (object) object->SetActive(false);
    co_yield engine::WaitForSeconds{enableObjectsTimer};
    // Tested again because an object may have been destroyed during the wait.
    for (auto& object : enableObjectsAterTime)
        if (object) object->SetActive(true);
}
