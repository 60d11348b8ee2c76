/*
 * Holds the application key and store host as process-wide settings, from which it starts the SDK
 * and builds the store page address.
 */
#include "data/PelmoraApp.h"

#include <utility>

#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "platform/ProcessState.h"

#ifndef PELMORA_APP_KEY
#error "PELMORA_APP_KEY (the build's application key) is set by the build"
#endif

namespace {
// A function-local static is built on first use, so it is ready even during other static
// initialization.
std::string& Key() {
    static std::string key = PELMORA_APP_KEY;
    return key;
}
constexpr const char* DEFAULT_STORE_HOST = "https://play.google.com";
std::string& StoreHost() {
    static std::string host = DEFAULT_STORE_HOST;
    return host;
}
// The registered callback restores only the host; a key set through SetAppKey stays.
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register([] { StoreHost() = DEFAULT_STORE_HOST; });
constexpr const char* STORE_DETAILS_PATH = "/store/apps/details?id=";
}  // namespace

const std::string& PelmoraApp::appKey() { return Key(); }

void PelmoraApp::SetAppKey(std::string key) { Key() = std::move(key); }

const std::string& PelmoraApp::storeHost() { return StoreHost(); }

void PelmoraApp::SetStoreHost(std::string host) { StoreHost() = std::move(host); }

std::string PelmoraApp::StorePageUrl() {
    // The path begins with a slash, so the host must not end with one.
    return StoreHost() + STORE_DETAILS_PATH + engine::Application::identifier();
}

void PelmoraApp::init() {
    PelmoraConfig config;
    // The key is read here, so SetAppKey has to run before init.
    config.appKey = appKey();
    Pelmora::init(config);
    Pelmora::showBanner();
}
