#pragma once
// The loading scene, the first scene of every run: the persistent initializer with the catalogue,
// and the loading page that fills its bar while the SDK starts and the game scene loads.
//
// The catalogue lives on the initializer's object, which outlives every scene load, so the game
// scene finds it registered and keeps using it (with the remote unlock paths written into it at
// start-up); a game scene started directly has to bring its own.

#include <memory>

namespace content {

struct ContentSet;

/// Name of the loading scene.
inline constexpr const char* LOADING_SCENE_NAME = "Loading";

/// Builds the loading scene's objects with a catalogue filled from `content`.
void BuildLoadingScene(const std::shared_ptr<const ContentSet>& content);

/// Registers the game's scenes ("Loading" first, then "Game") and the templates they use, all
/// drawing on the loaded content. The program loads the content (LoadShippedContent), starts the
/// SDK (PelmoraApp::init), calls this, then loads LOADING_SCENE_NAME.
void RegisterScenes(const std::shared_ptr<const ContentSet>& content);

}  // namespace content
