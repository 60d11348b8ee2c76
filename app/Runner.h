#pragma once
// Runs the game: sets up the data folder, log and generator, builds the engine and ticks frames.

#include <functional>
#include <iosfwd>

#include "app/ProgramOptions.h"

namespace app {

/// Length of one frame of game time; headless runs tick exactly this much per frame.
inline constexpr float FRAME_DELTA = 1.0f / 120.0f;

/// Plays until the game quits (or its window is closed) or the frame budget is spent; prints a
/// summary line to `out` and a start-up error (with the usage for a missing named file) to `err`.
/// Without --headless it opens a window; with no display it says so on `err` and returns 2.
/// `afterFrame`, when given, is called after each frame with the frames run so far (tests drive a
/// window through it). Returns the exit status.
int RunGame(const ProgramOptions& options, std::ostream& out, std::ostream& err,
            const std::function<void(long long)>& afterFrame = {});

}  // namespace app
