/*
 * Starts clips by trigger, by state name or on enable, then moves the current clip forward in
 * Update, firing the events it passes and writing its curves to UI components. The controller
 * serves only to look clips up; playback runs on the copy in current_, with fired_ holding one
 * flag per sorted event. Event handlers run in the middle of that walk and may start another clip,
 * so Advance compares generation_ after each event and gives up when it has changed. Of the stored
 * parameters only triggers influence playback here.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace engine {

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddClip(AnimationClip clip) {
    for (auto& c : clips_)
        if (c.name == clip.name) {
            c = std::move(clip);
            return *this;
        }
    // Growing the vector can move the clips, so a pointer from FindClip must not be kept across
    // this call.
    clips_.push_back(std::move(clip));
    return *this;
}

AnimatorController& AnimatorController::MapTrigger(const std::string& trigger, const std::string& clipName) {
    // Stores the clip's name, not the clip, so a trigger can be mapped before its clip is added.
    // Mapping it again replaces the old target.
    triggers_[trigger] = clipName;
    return *this;
}

const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
    for (const auto& c : clips_)
        if (c.name == clipName) return &c;
    return nullptr;
}

const AnimationClip* AnimatorController::ClipForTrigger(const std::string& trigger) const {
    auto it = triggers_.find(trigger);
    return it == triggers_.end() ? nullptr : FindClip(it->second);
}

// ---------------------------------------------------------------- hashing

namespace {
// Built on first use, so names can be hashed while static fields in other source files are still
// being initialised.
std::unordered_map<int, std::string>& HashedNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // Bytes are taken as unsigned; a negative char would be sign-extended and change the upper
    // bits of the hash.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    const int id = static_cast<int>(h);
    // Remembers the name so that the int overloads can get back to the string versions through
    // NameOf.
    HashedNames().emplace(id, std::string(name));
    return id;
}

const std::string& Animator::NameOf(int id) {
    // References into an unordered_map survive later insertions, and nothing is erased from this
    // one, so the returned name stays valid.
    auto& names = HashedNames();
    auto it = names.find(id);
    if (it != names.end()) return it->second;
    // An id that was never hashed here still gets a stable, readable name.
    return names.emplace(id, "#" + std::to_string(id)).first->second;
}

// ---------------------------------------------------------------- parameters

void Animator::SetTriggerNamed(const std::string& name) {
    record_.push_back({AnimatorCall::Trigger, name, 1});
    const AnimationClip* clip = runtimeAnimatorController ? runtimeAnimatorController->ClipForTrigger(name) : nullptr;
    if (clip && isActiveAndEnabled()) {
        StartClip(*clip, 0);
        return;
    }
    // Reached without a controller, without a clip for the trigger, or while the animator is
    // inactive. Update tries again each frame, and OnEnable discards it. Setting the same trigger
    // twice before it is used counts once.
    pendingTriggers_[name] = true;
}

void Animator::SetTrigger(const std::string& name) { SetTriggerNamed(name); }
void Animator::SetTrigger(int id) { SetTriggerNamed(NameOf(id)); }

void Animator::ResetTrigger(const std::string& name) {
    record_.push_back({AnimatorCall::ResetTrigger, name, 0});
    pendingTriggers_.erase(name);
}
void Animator::ResetTrigger(int id) { ResetTrigger(NameOf(id)); }

bool Animator::IsTriggerPending(const std::string& name) const { return pendingTriggers_.count(name) != 0; }

void Animator::SetBool(const std::string& name, bool value) {
    record_.push_back({AnimatorCall::Bool, name, value ? 1.0f : 0.0f});
    bools_[name] = value;
}
void Animator::SetBool(int id, bool value) { SetBool(NameOf(id), value); }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
bool Animator::GetBool(int id) const { return GetBool(NameOf(id)); }

void Animator::SetInteger(const std::string& name, int value) {
    record_.push_back({AnimatorCall::Integer, name, static_cast<float>(value)});
    ints_[name] = value;
}
void Animator::SetInteger(int id, int value) { SetInteger(NameOf(id), value); }
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
int Animator::GetInteger(int id) const { return GetInteger(NameOf(id)); }

void Animator::SetFloat(const std::string& name, float value) {
    record_.push_back({AnimatorCall::Float, name, value});
    floats_[name] = value;
}
void Animator::SetFloat(int id, float value) { SetFloat(NameOf(id), value); }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
float Animator::GetFloat(int id) const { return GetFloat(NameOf(id)); }

// ---------------------------------------------------------------- playback

void Animator::Play(const std::string& stateName, float normalizedTime) {
    record_.push_back({AnimatorCall::Play, stateName, normalizedTime});
    const AnimationClip* clip = runtimeAnimatorController ? runtimeAnimatorController->FindClip(stateName) : nullptr;
    if (!clip) {
        Debug::LogWarning("Animator on " + gameObject().name + ": no state named " + stateName);
        return;
    }
    // Unlike a trigger, this starts the clip without asking whether the animator is enabled.
    StartClip(*clip, normalizedTime);
}
void Animator::Play(int stateId, float normalizedTime) { Play(NameOf(stateId), normalizedTime); }

void Animator::StartClip(const AnimationClip& clip, float normalizedTime) {
    current_ = clip;  // copy first: `clip` may live in a controller a handler later edits
    // Advance walks the events by index, so sorting makes them fire in time order; events at the
    // same time keep their authored order.
    std::stable_sort(current_.events.begin(), current_.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    hasClip_ = true;
    ++generation_;
    laps_ = 0;
    clipTime_ = 0;
    fired_.assign(current_.events.size(), false);
    const float start = std::clamp(normalizedTime, 0.0f, 1.0f) * current_.length;
    // Starting part-way skips the events before the start point.
    for (size_t i = 0; i < current_.events.size(); ++i)
        if (current_.events[i].time < start) fired_[i] = true;
    clipTime_ = start;
    // Shows the starting values at once instead of waiting for the next Update.
    ApplyCurves();
}

void Animator::ApplyCurves() {
    if (!hasClip_) return;
    for (const AnimatedCurve& c : current_.curves) {
        const float value = c.curve.Evaluate(clipTime_);
        if (c.property == AnimatedProperty::GraphicAlpha) {
            for (Graphic* g : gameObject().GetComponents<Graphic>()) g->color.a = value;
        } else if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
            group->SetAlpha(value);
        }
    }
}

void Animator::StopClip() {
    hasClip_ = false;
    ++generation_;
    fired_.clear();
    clipTime_ = 0;
    laps_ = 0;
}

bool Animator::IsPlaying() const {
    if (!hasClip_ || !isActiveAndEnabled()) return false;
    return (current_.loop && current_.length > 0) || clipTime_ < current_.length;
}

bool Animator::IsInState(const std::string& stateName) const { return hasClip_ && current_.name == stateName; }

float Animator::normalizedTime() const {
    // A clip without length counts as finished, which also avoids dividing by zero.
    if (!hasClip_ || current_.length <= 0) return hasClip_ ? 1.0f : 0.0f;
    return (static_cast<float>(laps_) * current_.length + clipTime_) / current_.length;
}

std::uint64_t Animator::RegisterEvent(const std::string& name, std::function<void()> handler, Component* owner) {
    // Ids are incremented before use and so start at 1, which leaves 0 to mean that nothing was
    // registered.
    if (!handler) return 0;
    handlers_.push_back({++lastHandlerId_, name, std::move(handler), Ref<Component>(owner), owner != nullptr});
    return lastHandlerId_;
}

void Animator::UnregisterEvent(std::uint64_t id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Handler& h) { return h.id == id; }),
                    handlers_.end());
}

void Animator::Fire(const std::string& handler) {
    // Handlers may register, unregister or destroy things: call a snapshot.
    std::vector<std::function<void()>> due;
    // hasOwner tells a handler that never had an owner, which still runs, from one whose owner is
    // gone, which is skipped. Handlers registered during the calls below wait for the next event.
    for (const auto& h : handlers_)
        if (h.name == handler && (!h.hasOwner || h.owner)) due.push_back(h.fn);
    for (auto& fn : due) fn();
}

void Animator::Advance(float seconds) {
    if (!hasClip_) return;
    const std::uint64_t gen = generation_;
    // A looping clip of zero length must not count as looping, or the lap loop below would never
    // end.
    const bool loops = current_.loop && current_.length > 0;
    const float before = clipTime_;
    clipTime_ += seconds;
    // Each pass covers one lap, so a long frame skips no events. With length 1, clipTime_ 0.9 and
    // 1.3 seconds to add, the time becomes 2.2: two passes run to the end of a lap, and a third
    // fires events up to 0.2.
    while (true) {
        const bool lapDone = loops && clipTime_ >= current_.length;
        const float limit = lapDone ? current_.length : clipTime_;
        for (size_t i = 0; i < current_.events.size(); ++i) {
            if (fired_[i] || current_.events[i].time > limit) continue;
            // Marked before the call, because a handler that starts another clip replaces fired_
            // and this index would then refer to the wrong events.
            fired_[i] = true;
            Fire(current_.events[i].handler);
            if (generation_ != gen || !hasClip_) return;  // a handler started another clip
        }
        if (!lapDone) break;
        // Subtracting the length, not resetting to 0, carries the remainder into the next lap.
        clipTime_ -= current_.length;
        ++laps_;
        fired_.assign(current_.events.size(), false);
    }
    // Holding the time at exactly the length makes the comparison with before come out equal on
    // later frames, which is what stops the curve writes.
    if (!loops && clipTime_ > current_.length) clipTime_ = current_.length;
    // A finished clip wrote its last values; after that the game may change them.
    if (loops || clipTime_ != before) ApplyCurves();
}

void Animator::Update() {
    // A trigger set before the controller could play it starts its clip now.
    if (runtimeAnimatorController && !pendingTriggers_.empty()) {
        for (auto it = pendingTriggers_.begin(); it != pendingTriggers_.end(); ++it) {
            if (const AnimationClip* clip = runtimeAnimatorController->ClipForTrigger(it->first)) {
                const AnimationClip copy = *clip;
                // Erasing invalidates the iterator, so the loop must end after this. One pending
                // trigger starts per Update, the first by name that has a clip; the others stay
                // pending.
                pendingTriggers_.erase(it);
                StartClip(copy, 0);
                break;
            }
        }
    }
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Even a step of 0 fires events that are due at the current time, such as one at time 0.
    Advance(dt * std::max(0.0f, speed));
}

void Animator::OnEnable() {
    pendingTriggers_.clear();
    if (hasClip_) {
        // StartClip overwrites and sorts current_ while reading its argument, so it gets a
        // separate copy. A clip that had already finished restarts too.
        const AnimationClip clip = current_;
        StartClip(clip, 0);
    } else if (runtimeAnimatorController && !runtimeAnimatorController->defaultState.empty()) {
        if (const AnimationClip* clip = runtimeAnimatorController->FindClip(runtimeAnimatorController->defaultState))
            StartClip(*clip, 0);
    }
}

}  // namespace engine
