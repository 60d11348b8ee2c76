#include "data/The.h"

void The::ResetForTests() {
    gameLogic.Reset();
    gameUI.Reset();
    levelLoopView.Reset();
    world.Reset();
    resources.Reset();
    camera.Reset();
    player.Reset();
    hand.Reset();
    blender.Reset();
    blendable.Reset();
    vibrationEffects.Reset();
}
