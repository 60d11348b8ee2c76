#pragma once
// The scene "Game": one load per customer visit. Its layout (visit builder, game controller,
// blender, hand with the blendable holder, player input, haptics, camera and the UI canvas) and,
// for a direct start without the loading scene, the initializer with the catalogue.

#include <memory>

namespace content {

struct ContentSet;

/// Name of the game scene.
inline constexpr const char* GAME_SCENE_NAME = "Game";

/// Builds the scene's objects in the scene being built. When no initializer exists yet (the scene
/// was started directly) it first adds one carrying a catalogue filled from `content`.
void BuildGameScene(const std::shared_ptr<const ContentSet>& content);

/// Registers the scene "Game" with the scene manager, drawing on `content` for a direct start.
void RegisterGameScene(const std::shared_ptr<const ContentSet>& content);

}  // namespace content
