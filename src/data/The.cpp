/*
 * Empties the scene registry through one reset function, registered during static initialisation;
 * a handle added to The needs its own Reset line there.
 */
#include "data/The.h"
#include "platform/ProcessState.h"

void The::ResetForTests() {
    gameLogic.Reset();
    gameUI.Reset();
    levelLoopView.Reset();
    playView.Reset();
    world.Reset();
    resources.Reset();
    camera.Reset();
    player.Reset();
    hand.Reset();
    blender.Reset();
    blendable.Reset();
    vibrationEffects.Reset();
}

namespace {
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register(&The::ResetForTests);
}  // namespace
