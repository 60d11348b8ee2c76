#pragma once
// The publisher's advertising, analytics and remote-configuration SDK, simulated locally.
//
// Remote tuning: a JSON file holding one object whose member "game_settings" is the tuning
// record (other members are ignored): the file set with SetRemoteConfigPath (the program's
// --remote-config), else "remote_config.json" in the data folder, else none (defaults). It is
// read by init().
//
// Adverts: readiness and outcome per place come from an advert settings object, e.g.
//   {"default": {"ready": true, "shown": true, "earned": true, "closeAfter": 1.0},
//    "places":  {"ad_rewarded_bar_upgrade": {"ready": false}}}
// ready: an advert can be shown now; shown: showing it succeeds; earned: a rewarded advert
// grants its reward; closeAfter: real seconds until it closes. A place's entry overrides the
// default field by field; absent fields keep the built-in default (ready, shown, earned,
// closed after 1 s). Callbacks always arrive on the main thread during a later frame, never
// inside the show call.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Json.h"

namespace engine {

/// Start-up settings of the SDK; only appKey is used, the ad-unit fields stay empty.
struct PelmoraConfig {
    std::string appKey{};              ///< The build's application key.
    std::string bannerAdUnit{};        ///< Unused.
    std::string interstitialAdUnit{};  ///< Unused.
    std::string rewardedAdUnit{};      ///< Unused.
};

/// How adverts of one place behave.
struct PelmoraAdOutcome {
    bool ready = true;        ///< An advert is loaded and can be shown.
    bool shown = true;        ///< Showing succeeds.
    bool earned = true;       ///< A rewarded advert grants its reward.
    float closeAfter = 1.0f;  ///< Real seconds from the show until it closes.
};

/// The SDK's remote-configuration runtime values.
struct PelmoraRemoteConfig {
    struct Runtime {
        int status = 0;  ///< Consent status; nonzero means consent can be withdrawn.
    } runtime;
};

/// One recorded SDK call: its name and its arguments as text.
struct PelmoraCall {
    std::string name{};               ///< Operation name ("showInterstitial").
    std::vector<std::string> args{};  ///< Its arguments as text.
    bool operator==(const PelmoraCall&) const = default;  ///< Field-by-field equality.
};

/// One level analytics event ("level_started", "level_failed", "level_completed").
struct PelmoraAnalyticsEvent {
    std::string event{};     ///< Event name.
    int level = 0;           ///< Level number passed.
    int score = 0;           ///< 0 for level_started.
    bool hasScore = false;   ///< False for level_started.
    bool operator==(const PelmoraAnalyticsEvent&) const = default;  ///< Field-by-field equality.
};

/// Static facade of the publisher SDK; main thread only.
class Pelmora {
public:
    /// Starts the SDK: records the call, reads the remote tuning and starts the start-up progress;
    /// a malformed application key is refused with one error and leaves the SDK stopped.
    static void init(const PelmoraConfig& config);
    /// True for a key of exactly seven lower-case letters (a to z).
    static bool IsWellFormedAppKey(std::string_view key);
    /// Shows the banner advert.
    static void showBanner();
    /// True once showBanner was called.
    static bool bannerShown();
    /// True once init was called.
    static bool isInitialized();
    /// Start-up progress, 0 before init and rising to 1 over the start-up frames.
    static float initializedProgress();
    /// Number of frames the start-up progress takes to reach 1 (default 30; at least 1).
    static void SetInitFrames(int frames);

    /// The current remote tuning object ("game_settings"); an empty object when none.
    static const JsonTree& remoteGameSettings();
    /// Replaces the remote tuning object (tests); a non-object counts as none.
    static void SetRemoteGameSettings(JsonTree settings);
    /// The remote configuration file to read at init (empty: the data folder's default file).
    static void SetRemoteConfigPath(const std::string& path);
    /// Reads the remote configuration file now; false (one error line naming the file, and
    /// the defaults) when it is not JSON, not an object, or "game_settings" is not an object.
    /// A missing file gives the defaults without an error.
    static bool LoadRemoteConfig();

    /// The remote configuration's runtime values (consent status).
    static PelmoraRemoteConfig& remoteConfig();
    /// Withdraws the player's consent (recorded).
    static void revokeGdprConsent();
    /// Shows the store's rate prompt (recorded); always true.
    static bool showCustomRateAppPopup();

    /// Shows an interstitial: false when none is ready or showing fails (onClose never comes);
    /// true when shown, and onClose comes once, in a later frame, when it closes.
    static bool showInterstitial(const std::string& place, std::function<void()> onClose);
    /// True when a rewarded advert of this place can be shown now.
    static bool isRewardedAvailable(const std::string& place);
    /// Shows a rewarded advert; onClose(true) comes once in a later frame when the reward was
    /// earned, onClose(false) otherwise (also when none was ready).
    static void showRewarded(const std::string& place, std::function<void(bool)> onClose);

    /// Advert behaviour from a settings object (format above); false and an error for a bad one
    /// (the previous settings stay).
    static bool SetAdSettings(const JsonTree& settings, std::string* error = nullptr);
    /// Reads advert settings from a file (the program's --ads); false and one error line naming
    /// the file when it cannot be used (the previous settings stay).
    static bool LoadAdSettings(const std::string& path);
    /// The outcome an advert of this place would have now.
    static PelmoraAdOutcome AdOutcome(const std::string& place);

    /// Records that a level started (also appended to analytics.jsonl in the data folder).
    static void trackLevelStarted(int level);
    /// Records that a level failed with a score.
    static void trackLevelFailed(int level, int score);
    /// Records that a level was completed with a score.
    static void trackLevelCompleted(int level, int score);
    /// Every analytics event since the last reset, oldest first.
    static const std::vector<PelmoraAnalyticsEvent>& analytics();

    /// Every SDK call since the last reset, oldest first.
    static const std::vector<PelmoraCall>& calls();
    /// Number of advert callbacks still to come.
    static int pendingCallbacks();
    /// Delivers the advert callbacks that are due (once per frame, from the SDK's own object).
    static void Update();
    /// Forgets everything: settings, state, records and pending callbacks (tests).
    static void ResetForTests();
};

/// The SDK's cross-promotion panel, placed in a screen by the content.
class PelmoraPromoPanel : public Component {
public:
    /// Shows the panel (recorded).
    void Show();
    /// Hides the panel (recorded).
    void Hide();
    /// True while shown.
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

/// The component the SDK puts on its own kept-alive object to deliver callbacks each frame.
class PelmoraDispatcher : public Component {
public:
    /// Runs first, so callbacks land before the game's updates (engine callback).
    int ExecutionOrder() const override { return -10000; }
    /// Delivers due callbacks (engine callback).
    void Update() override { Pelmora::Update(); }
};

}  // namespace engine

using engine::Pelmora;
using engine::PelmoraConfig;
