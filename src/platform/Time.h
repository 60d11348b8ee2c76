#pragma once
// Frame time, as the engine's frame loop advances it.

namespace engine {

/// Static view of the running engine's clock. Values change only at the start of a frame.
class Time {
public:
    /// Scaled seconds since the engine started.
    static float time();
    /// Real seconds since the engine started.
    static float unscaledTime();
    /// Scaled seconds since the active scene was loaded.
    static float timeSinceLevelLoad();
    /// Scaled length of this frame in seconds.
    static float deltaTime();
    /// Real length of this frame in seconds.
    static float unscaledDeltaTime();
    /// Factor from real to scaled time (default 1).
    static float timeScale();
    /// Sets the factor from real to scaled time (negative counts as 0).
    static void SetTimeScale(float scale);
    /// Frames ticked so far (the first frame is 1).
    static int frameCount();
    /// Frame rate the game asks for (-1: platform default); the window front-end honours it.
    static int targetFrameRate();
    /// Sets the frame rate the game asks for.
    static void SetTargetFrameRate(int fps);
    /// Precise scaled time, for the scheduler.
    static double timeAsDouble();
    /// Precise real time, for the scheduler.
    static double unscaledTimeAsDouble();
};

}  // namespace engine
