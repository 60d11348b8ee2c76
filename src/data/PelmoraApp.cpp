#include "data/PelmoraApp.h"

#include <utility>

#include "platform/PelmoraSdk.h"

#ifndef PELMORA_APP_KEY
#error "PELMORA_APP_KEY (the build's application key) is set by the build"
#endif

namespace {
std::string& Key() {
    static std::string key = PELMORA_APP_KEY;
    return key;
}
}  // namespace

const std::string& PelmoraApp::appKey() { return Key(); }

void PelmoraApp::SetAppKey(std::string key) { Key() = std::move(key); }

void PelmoraApp::init() {
    PelmoraConfig config;
    config.appKey = appKey();
    Pelmora::init(config);
    Pelmora::showBanner();
}
