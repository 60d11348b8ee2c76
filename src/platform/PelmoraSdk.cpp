/*
 * Stands in for an advert, analytics and remote-tuning service inside the process, with all its
 * state in the one SdkState that S() returns. Showing an advert displays nothing: the outcome set
 * for its place is looked up and the close callback is queued with a due time. The dispatcher
 * object drives Update, which delivers due callbacks in a later frame. Analytics events are kept
 * in memory and also appended to a file, and init reads the remote settings from another file.
 */
#include "platform/PelmoraSdk.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace engine {

namespace {
constexpr int DEFAULT_INIT_FRAMES = 30;
const char* const REMOTE_CONFIG_FILE = "remote_config.json";
const char* const REMOTE_SETTINGS_KEY = "game_settings";
const char* const ANALYTICS_FILE = "analytics.jsonl";

// A place's entry: only the fields it names override the defaults.
struct PartialOutcome {
    // An empty optional means "not named here", which differs from an explicit false or 0. ApplyTo
    // therefore leaves those fields as the earlier layer set them.
    std::optional<bool> ready, shown, earned;
    std::optional<float> closeAfter;
    void ApplyTo(PelmoraAdOutcome& o) const {
        if (ready) o.ready = *ready;
        if (shown) o.shown = *shown;
        if (earned) o.earned = *earned;
        if (closeAfter) o.closeAfter = *closeAfter;
    }
};

// One advert waiting to close. The order number grows with each Schedule call and settles ties
// between equal due times.
struct PendingCallback {
    std::uint64_t order;
    double due;      // real time at which the advert closes
    int shownFrame;  // never delivered in this frame
    std::function<void()> deliver;
};

// Everything the SDK remembers, gathered in one struct so that ResetForTests can restore it with a
// single assignment. A new field with a default value is reset along with the rest.
struct SdkState {
    bool initialized = false;
    bool banner = false;
    int initFrame = 0;
    int initFrames = DEFAULT_INIT_FRAMES;
    PelmoraConfig config;
    JsonTree remote = JsonTree::object();
    std::string remotePath;
    PelmoraRemoteConfig remoteConfig;
    PartialOutcome defaults;
    std::map<std::string, PartialOutcome> places;
    std::vector<PelmoraCall> calls;
    std::vector<PelmoraAnalyticsEvent> analytics;
    std::vector<PendingCallback> pending;
    std::uint64_t nextOrder = 0;
    Ref<SceneObject> dispatcher;
    bool analyticsFileWarned = false;
};
SdkState& S() {
    static SdkState s;
    return s;
}

void Record(std::string name, std::vector<std::string> args = {}) { S().calls.push_back({std::move(name), std::move(args)}); }

// Without an engine both clocks read 0. A callback queued then has shownFrame 0, and since Update
// needs a later frame, it stays pending until an engine runs.
int FrameNow() { return Engine::Exists() ? Time::frameCount() : 0; }
double RealNow() { return Engine::Exists() ? Time::unscaledTimeAsDouble() : 0.0; }

// The SDK's own kept-alive object that calls Pelmora::Update every frame; made when first needed.
void EnsureDispatcher() {
    // The handle is weak, so it reads null if the dispatcher was destroyed, and the next call that
    // needs one makes a replacement.
    if (!Engine::Exists() || S().dispatcher) return;
    SceneObject* o = SceneObject::Create("PelmoraSdk");
    o->AddComponent<PelmoraDispatcher>();
    SceneManager::DontDestroyOnLoad(o);
    S().dispatcher = o;
}

void Schedule(float closeAfter, std::function<void()> deliver) {
    EnsureDispatcher();
    // A negative delay counts as 0. The current frame is stored beside the due time because an
    // advert with no delay is already due when it is queued.
    S().pending.push_back({S().nextOrder++, RealNow() + std::max(0.0f, closeAfter), FrameNow(), std::move(deliver)});
}

// Reads one settings entry into `out`, leaving keys that are absent unset. On failure `out` may be
// partly filled, so the caller must discard it; `where` prefixes the message, as in
// "places.shop.ready is not true or false".
bool ReadOutcome(const JsonTree& j, const std::string& where, PartialOutcome& out, std::string& error) {
    if (!j.is_object()) {
        error = where + " is not a JSON object";
        return false;
    }
    for (const char* key : {"ready", "shown", "earned"}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_boolean()) {
            error = where + "." + key + " is not true or false";
            return false;
        }
        const bool v = j[key].get<bool>();
        (std::string(key) == "ready" ? out.ready : std::string(key) == "shown" ? out.shown : out.earned) = v;
    }
    if (j.contains("closeAfter")) {
        const JsonTree& c = j["closeAfter"];
        // The -1 only fills in for a value that is no number, so that get is never called on one.
        // Both bounds are accepted: 0 and 3600 pass, 3600.5 fails.
        const double v = c.is_number() ? c.get<double>() : -1.0;
        if (!c.is_number() || !std::isfinite(v) || v < 0 || v > 3600) {
            error = where + ".closeAfter is not a number of seconds from 0 to 3600";
            return false;
        }
        out.closeAfter = static_cast<float>(v);
    }
    return true;
}

void Track(const char* event, int level, std::optional<int> score) {
    // hasScore tells a real score of 0 from an event without a score, whose score field is 0 as
    // well.
    PelmoraAnalyticsEvent e{event, level, score.value_or(0), score.has_value()};
    S().analytics.push_back(e);
    std::vector<std::string> args{std::to_string(level)};
    if (score) args.push_back(std::to_string(*score));
    // Building a std::string makes this compare text instead of pointers. Any event name other
    // than the first two is recorded as trackLevelCompleted, so a new event needs its own branch.
    Record(event == std::string("level_started")    ? "trackLevelStarted"
           : event == std::string("level_failed")   ? "trackLevelFailed"
                                                    : "trackLevelCompleted",
           args);

    Json line = Json::object();
    line["event"] = e.event;
    line["level"] = e.level;
    if (e.hasScore) line["score"] = e.score;
    const std::string path = Application::persistentDataPath() + "/" + ANALYTICS_FILE;
    // Each event is one JSON object on one line. A failed append is not retried for that event,
    // but later events still try the file; only the warning is held back.
    const FileResult appended = File::AppendWhole(path, line.dump() + "\n");
    if (!appended && !S().analyticsFileWarned) {
        // Analytics are not worth stopping the game for: keep them in memory and say so once.
        S().analyticsFileWarned = true;
        Debug::LogWarning("Pelmora: cannot append analytics to " + path + " (" + appended.error + ")");
    }
}
}  // namespace

// ---------------------------------------------------------------- start-up

bool Pelmora::IsWellFormedAppKey(std::string_view key) {
    // The length test comes first and also rejects an empty key. "abcdefg" passes, while "abcdef"
    // and "abcdeF1" do not.
    return key.size() == 7 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void Pelmora::init(const PelmoraConfig& config) {
    // Recorded before the key is checked, so a rejected call shows up in calls() too.
    Record("init", {config.appKey});
    if (!IsWellFormedAppKey(config.appKey)) {
        Debug::LogError("Pelmora: the application key must be seven lower-case letters; the SDK is not started");
        return;
    }
    S().config = config;
    S().initialized = true;
    S().initFrame = FrameNow();
    // The result is ignored on purpose of start-up: a bad configuration file leaves empty
    // settings, yet the SDK counts as initialized. Loading also replaces anything given earlier
    // through SetRemoteGameSettings.
    LoadRemoteConfig();
    EnsureDispatcher();
}

void Pelmora::showBanner() {
    Record("showBanner");
    S().banner = true;
}

bool Pelmora::bannerShown() { return S().banner; }
bool Pelmora::isInitialized() { return S().initialized; }

float Pelmora::initializedProgress() {
    if (!S().initialized) return 0;
    // Progress counts frames, not seconds: 15 frames after init with the default 30 gives 0.5, and
    // from frame 30 on it stays at 1.
    const int frames = FrameNow() - S().initFrame;
    return std::clamp(static_cast<float>(frames) / static_cast<float>(S().initFrames), 0.0f, 1.0f);
}

// At least one frame, because initializedProgress divides by this number.
void Pelmora::SetInitFrames(int frames) { S().initFrames = std::max(1, frames); }

// ---------------------------------------------------------------- remote tuning

const JsonTree& Pelmora::remoteGameSettings() { return S().remote; }

void Pelmora::SetRemoteGameSettings(JsonTree settings) {
    // Anything but an object becomes an empty one, so readers of remoteGameSettings can rely on
    // getting an object.
    S().remote = settings.is_object() ? std::move(settings) : JsonTree::object();
}

void Pelmora::SetRemoteConfigPath(const std::string& path) { S().remotePath = path; }

bool Pelmora::LoadRemoteConfig() {
    // Cleared before reading, so every early return below leaves empty settings rather than those
    // of a previous load.
    S().remote = JsonTree::object();
    const bool explicitPath = !S().remotePath.empty();
    const std::string path =
        explicitPath ? S().remotePath : Application::persistentDataPath() + "/" + REMOTE_CONFIG_FILE;
    const ReadResult read = File::ReadBounded(path, MAX_INPUT_FILE_BYTES);
    if (read.status == ReadResult::Status::Missing) {
        // A missing file is an error only when a path was set explicitly; at the default location
        // it is the normal case.
        if (!explicitPath) return true;  // no remote tuning delivered: the defaults apply
        Debug::LogError("Pelmora: remote configuration file " + path + " does not exist; using the defaults");
        return false;
    }
    if (read.status != ReadResult::Status::Ok) {
        Debug::LogError("Pelmora: remote configuration: " + read.error + "; using the defaults");
        return false;
    }
    std::string parseError;
    const auto json = TryParse(read.text, &parseError);
    if (!json) {
        Debug::LogError("Pelmora: remote configuration file " + path + " is not valid JSON (" + parseError +
                        "); using the defaults");
        return false;
    }
    if (!json->is_object()) {
        Debug::LogError("Pelmora: remote configuration file " + path + " does not hold a JSON object; using the defaults");
        return false;
    }
    if (!json->contains(REMOTE_SETTINGS_KEY)) return true;
    const JsonTree& settings = (*json)[REMOTE_SETTINGS_KEY];
    if (!settings.is_object()) {
        Debug::LogError("Pelmora: \"game_settings\" in remote configuration file " + path +
                        " is not a JSON object; using the defaults");
        return false;
    }
    S().remote = settings;
    return true;
}

// ---------------------------------------------------------------- consent and rating

PelmoraRemoteConfig& Pelmora::remoteConfig() { return S().remoteConfig; }

void Pelmora::revokeGdprConsent() { Record("revokeGdprConsent"); }

bool Pelmora::showCustomRateAppPopup() {
    Record("showCustomRateAppPopup");
    return true;
}

// ---------------------------------------------------------------- adverts

bool Pelmora::SetAdSettings(const JsonTree& settings, std::string* error) {
    std::string why;
    // Parsed into locals and stored only once everything is valid, so a bad entry leaves the
    // current settings untouched. A successful call replaces the old settings entirely; places not
    // named again are dropped.
    PartialOutcome defaults;
    std::map<std::string, PartialOutcome> places;
    bool ok = settings.is_object();
    if (!ok) why = "the advert settings are not a JSON object";
    if (ok && settings.contains("default")) ok = ReadOutcome(settings["default"], "default", defaults, why);
    if (ok && settings.contains("places")) {
        const JsonTree& p = settings["places"];
        if (!p.is_object()) {
            ok = false;
            why = "places is not a JSON object";
        }
        // Testing `ok` first ends the loop at the first bad place, which keeps its message in
        // `why`.
        for (auto it = p.begin(); ok && it != p.end(); ++it)
            ok = ReadOutcome(it.value(), "places." + it.key(), places[it.key()], why);
    }
    if (!ok) {
        if (error) *error = why;
        return false;
    }
    S().defaults = defaults;
    S().places = std::move(places);
    return true;
}

bool Pelmora::LoadAdSettings(const std::string& path) {
    const ReadResult read = File::ReadBounded(path, MAX_INPUT_FILE_BYTES);
    if (read.status != ReadResult::Status::Ok) {
        Debug::LogError("Pelmora: cannot read advert settings file " + path +
                        (read.error.empty() ? ": it does not exist" : " (" + read.error + ")"));
        return false;
    }
    std::string why;
    const auto json = TryParse(read.text, &why);
    if (!json) {
        Debug::LogError("Pelmora: advert settings file " + path + " is not valid JSON (" + why + ")");
        return false;
    }
    if (!SetAdSettings(*json, &why)) {
        Debug::LogError("Pelmora: advert settings file " + path + ": " + why);
        return false;
    }
    return true;
}

PelmoraAdOutcome Pelmora::AdOutcome(const std::string& place) {
    // Three layers, the later ones winning: the struct's own values, the defaults, then the place.
    // If the defaults set closeAfter 5 and the place names only earned as false, the result closes
    // after 5 seconds and earns nothing.
    PelmoraAdOutcome o;
    S().defaults.ApplyTo(o);
    auto it = S().places.find(place);
    if (it != S().places.end()) it->second.ApplyTo(o);
    return o;
}

bool Pelmora::showInterstitial(const std::string& place, std::function<void()> onClose) {
    Record("showInterstitial", {place});
    const PelmoraAdOutcome o = AdOutcome(place);
    // When this returns false, onClose is dropped and never called, so the caller has to carry on
    // by itself. showRewarded differs: it queues its callback in every case.
    if (!o.ready || !o.shown) return false;
    Schedule(o.closeAfter, [cb = std::move(onClose)] {
        if (cb) cb();
    });
    return true;
}

bool Pelmora::isRewardedAvailable(const std::string& place) { return AdOutcome(place).ready; }

void Pelmora::showRewarded(const std::string& place, std::function<void(bool)> onClose) {
    Record("showRewarded", {place});
    const PelmoraAdOutcome o = AdOutcome(place);
    // Nothing to show closes at once (in the next frame); a shown advert closes after its time.
    const bool earned = o.ready && o.shown && o.earned;
    const float after = (o.ready && o.shown) ? o.closeAfter : 0.0f;
    // The result is fixed when the advert is shown; changing the settings while it is pending does
    // not alter what the callback receives.
    Schedule(after, [cb = std::move(onClose), earned] {
        if (cb) cb(earned);
    });
}

int Pelmora::pendingCallbacks() { return static_cast<int>(S().pending.size()); }

// Delivers the callbacks that are due, in order of closing time. They are moved out of the pending
// list before any of them runs, because a callback may show another advert and so add to that
// list.
void Pelmora::Update() {
    auto& pending = S().pending;
    if (pending.empty()) return;
    const double now = RealNow();
    const int frame = FrameNow();
    std::vector<PendingCallback> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // Both conditions must hold. An advert shown in frame 10 with closeAfter 0 is due at once
        // but waits for frame 11, so a caller never gets its callback from inside the show call.
        if (it->due <= now && frame > it->shownFrame) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // One long frame can make several due together. If A is due at 5.0 s and B, shown later, at
    // 2.0 s, an update at 6.0 s runs B first.
    std::stable_sort(due.begin(), due.end(), [](const PendingCallback& a, const PendingCallback& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) p.deliver();
}

// ---------------------------------------------------------------- analytics and records

void Pelmora::trackLevelStarted(int level) { Track("level_started", level, std::nullopt); }
void Pelmora::trackLevelFailed(int level, int score) { Track("level_failed", level, score); }
void Pelmora::trackLevelCompleted(int level, int score) { Track("level_completed", level, score); }

// Both lists are returned by reference and grow with later calls, so references to their elements
// must not be kept across them.
const std::vector<PelmoraAnalyticsEvent>& Pelmora::analytics() { return S().analytics; }
const std::vector<PelmoraCall>& Pelmora::calls() { return S().calls; }

void Pelmora::ResetForTests() {
    // The dispatcher has to go before the state is replaced, since the assignment drops the only
    // handle kept here. Pending callbacks are discarded without being called.
    if (SceneObject* o = S().dispatcher.Get()) Destroy(o);
    S() = SdkState{};
}

// ---------------------------------------------------------------- promotion panel

void PelmoraPromoPanel::Show() {
    // Showing or hiding only records the call and sets the flag; repeated calls are recorded
    // again.
    Record("tovPromo.Show");
    shown_ = true;
}

void PelmoraPromoPanel::Hide() {
    Record("tovPromo.Hide");
    shown_ = false;
}

}  // namespace engine
