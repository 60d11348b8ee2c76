#include "platform/ProcessState.h"

#include <vector>

#include "platform/AndroidDevice.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"

namespace engine {

namespace {
std::vector<void (*)()>& Resets() {
    // Built on first use: registrations run during static initialisation, in any order.
    static std::vector<void (*)()> resets;
    return resets;
}

// The engine's own process-wide state; the game's holders register from their own files.
[[maybe_unused]] const bool ENGINE_REGISTERED = ProcessState::Register([] {
    Input::Reset();
    Pelmora::ResetForTests();
    AndroidDevice::Reset();
    AudioSource::ClearOneShots();
    Screen::Reset();
    Shader::ResetGlobals();
    Application::ClearQuit();
    Application::ResetIsDebugBuild();
});
}  // namespace

bool ProcessState::Register(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

void ProcessState::ResetAll() {
    for (auto reset : Resets()) reset();
}

}  // namespace engine
