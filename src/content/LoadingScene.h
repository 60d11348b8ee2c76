#pragma once
// The loading scene, the first scene of every run: the persistent initializer with the catalogue,
// and the loading page that fills its bar while the SDK starts and the game scene loads.

namespace content {

/// Name of the loading scene.
inline constexpr const char* LOADING_SCENE_NAME = "Loading";

/// Builds the loading scene's objects (the scene builder registered under LOADING_SCENE_NAME).
void BuildLoadingScene();

/// Registers the game's scenes ("Loading" first, then "Game") and the templates they use.
/// The program starts the SDK (PelmoraApp::init), calls this, then loads LOADING_SCENE_NAME.
void RegisterScenes();

}  // namespace content
