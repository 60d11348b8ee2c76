/*
 * Forwards each query and setter to the current Engine, so the class holds no clock of its own and
 * a change made here is what the engine itself sees.
 */
#include "platform/Time.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

float Time::time() { return static_cast<float>(Engine::Current().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime); }
// The subtraction comes before the narrowing to float, so a short time since the load keeps its
// precision even after a long run.
float Time::timeSinceLevelLoad() {
    const Engine& e = Engine::Current();
    return static_cast<float>(e.time - e.levelLoadTime);
}
float Time::deltaTime() { return Engine::Current().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return Engine::Current().frameCount; }
int Time::targetFrameRate() { return Engine::Current().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
double Time::timeAsDouble() { return Engine::Current().time; }
double Time::unscaledTimeAsDouble() { return Engine::Current().unscaledTime; }

}  // namespace engine
