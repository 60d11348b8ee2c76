#include "support/EngineFixture.h"

#include "platform/ProcessState.h"

namespace testsupport {

void EngineFixture::SetUp() {
    log = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::AddSink(log);
    // Every test starts from process-start state: the engine's and every linked layer's.
    engine::ProcessState::ResetAll();
    engine = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() {
    engine.reset();
    engine::ProcessState::ResetAll();
    engine::Debug::RemoveSink(log);
}

}  // namespace testsupport
