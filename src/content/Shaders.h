#pragma once
// The game's shaders as the renderer draws them: liquid layers, cuts and fills by height.

namespace content {

/// Registers the colour functions of the game's shaders with the renderer (once per run is enough).
void RegisterShaders();

}  // namespace content
