#pragma once
// An interstitial advert whose continuation always runs exactly once, shown or not, closed or not.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

/// One per scene; runs the advert waits on its own object.
class SaferInterstitials : public engine::Component {
public:
    /// The instance of the current scene; reads null once it is destroyed.
    static engine::Ref<SaferInterstitials> inst;

    void Awake() override;

    /// Shows an interstitial for `place` and then runs `afterCallback` (may be empty) exactly
    /// once: at once in the authoring editor or when no advert is shown (before this returns),
    /// else when the advert reports its close or, after one second of scaled time, at the first
    /// press or touch. A close reported after that changes nothing. Without an instance that can
    /// run the wait the advert is skipped (with a warning) and the continuation runs at once.
    static void ShowInterstitial(const std::string& place, std::function<void()> afterCallback);

private:
    engine::Sequence ShowAndWait(std::string place, std::function<void()> afterCallback);
};
