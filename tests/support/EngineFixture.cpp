#include "support/EngineFixture.h"

#include "platform/AndroidDevice.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"

namespace testsupport {

void EngineFixture::SetUp() {
    log = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::AddSink(log);
    // Process-wide engine state starts fresh for every test.
    engine::Input::Reset();
    engine::Pelmora::ResetForTests();
    engine::AndroidDevice::Reset();
    engine::AudioSource::ClearOneShots();
    engine::Screen::Reset();
    engine::Shader::ResetGlobals();
    engine::Application::ClearQuit();
    engine = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() {
    engine.reset();
    engine::Debug::RemoveSink(log);
}

}  // namespace testsupport
