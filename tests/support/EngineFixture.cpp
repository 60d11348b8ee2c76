#include "support/EngineFixture.h"

namespace testsupport {

void EngineFixture::SetUp() {
    log = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::AddSink(log);
    engine = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() {
    engine.reset();
    engine::Debug::RemoveSink(log);
}

}  // namespace testsupport
