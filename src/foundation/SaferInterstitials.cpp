#include "foundation/SaferInterstitials.h"

#include <memory>

#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace {
// Game time is a sum of frame deltas: sixty frames of 1/60 s must count as the full second
// whenever the advert started, so the comparison is made in double with a hair of slack.
constexpr double WAIT_SECONDS = 1.0;
constexpr double TIME_TOLERANCE = 1e-6;

void RunOnce(const std::function<void()>& callback) {
    if (callback) callback();
}

bool PressedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}
}  // namespace

engine::Ref<SaferInterstitials> SaferInterstitials::inst;

void SaferInterstitials::Awake() { inst = this; }

void SaferInterstitials::ShowInterstitial(const std::string& place, std::function<void()> afterCallback) {
    SaferInterstitials* host = inst.Get();
    if (host == nullptr || !host->gameObject().activeInHierarchy()) {
        engine::Debug::LogWarning("No active SaferInterstitials in the scene; interstitial '" + place + "' skipped");
        RunOnce(afterCallback);
        return;
    }
    host->StartCoroutine(host->ShowAndWait(place, std::move(afterCallback)));
}

engine::Sequence SaferInterstitials::ShowAndWait(std::string place, std::function<void()> afterCallback) {
    if (engine::Application::isEditor()) {
        RunOnce(afterCallback);
        co_return;
    }
    // The close may come after this sequence is gone; the flag outlives it.
    auto closed = std::make_shared<bool>(false);
    if (!engine::Pelmora::showInterstitial(place, [closed] { *closed = true; })) {
        RunOnce(afterCallback);
        co_return;
    }
    const double startTime = engine::Time::timeAsDouble();
    while (!*closed && engine::Time::timeAsDouble() - startTime + TIME_TOLERANCE < WAIT_SECONDS) co_yield nullptr;
    while (!*closed && !PressedThisFrame()) co_yield nullptr;
    RunOnce(afterCallback);
}
