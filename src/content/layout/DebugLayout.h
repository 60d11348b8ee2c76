#pragma once
// The developer tools of the scene "Game": the developer console (its own canvas, kept over scene
// loads), the debug menu, the level screenshot series, the vibration test panel and the hidden
// version panel.

#include "ui/DebugTools.h"

namespace engine {
class Transform;
}

namespace content {

/// Builds the developer console in the scene being built. The first one of the run keeps itself
/// over scene loads; later copies destroy themselves when they wake.
void BuildConsole();

/// The version record the build wrote (date, time and machine of the build, build number).
VersionInfo BuildVersionInfo();

/// Builds the debug pages and tools under the UI root's transform.
void BuildDebugTools(engine::Transform* uiRoot);

}  // namespace content
