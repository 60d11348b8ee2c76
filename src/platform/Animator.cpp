/*
 * Plays clips on scene objects: a trigger or state name is looked up in the controller, StartClip
 * copies the clip and works out what each curve drives, and Update moves the clock through
 * Advance, which fires the events passed and then writes the curve values. Driven entries outlive
 * the clip that made them, so a later clip or a re-enable can take this animator's own offset out
 * of a property again. The generation counter ties these paths together: code walking a clip
 * compares it after each callback and stops when another clip has taken over.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace engine {

namespace {
// Places a relative curve adds to; a relative scale curve multiplies instead.
bool IsAdditive(AnimatedProperty p) {
    // Any property not listed here, so colours, alphas and the active flag as well as scale, falls
    // on the multiplying side.
    return p == AnimatedProperty::AnchoredPositionX || p == AnimatedProperty::AnchoredPositionY ||
           p == AnimatedProperty::RotationZ;
}
// With a base of 100, an X curve at -150 gives -50; with a base of 3, a scale curve at 0.5 gives
// 1.5.
float Combine(AnimatedProperty p, float base, float value) { return IsAdditive(p) ? base + value : base * value; }
// The neutral offset: combining it with a base gives the base back, 0 for sums and 1 for products.
float NoOffset(AnimatedProperty p) { return IsAdditive(p) ? 0.0f : 1.0f; }
}  // namespace

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddClip(AnimationClip clip) {
    for (auto& c : clips_)
        if (c.name == clip.name) {
            // Replacing in place keeps the clip's position in the list and leaves triggers mapped
            // to its name working.
            c = std::move(clip);
            return *this;
        }
    // Growing the vector can move the clips, so pointers obtained from FindClip must not be kept
    // across this call.
    clips_.push_back(std::move(clip));
    return *this;
}

AnimatorController& AnimatorController::MapTrigger(const std::string& trigger, const std::string& clipName) {
    // Only the name is stored, so the clip may be added later; mapping the same trigger again
    // overwrites the earlier clip.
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
    // Null also comes back for a mapped trigger whose clip name is not in the controller.
    return it == triggers_.end() ? nullptr : FindClip(it->second);
}

// ---------------------------------------------------------------- hashing

namespace {
std::unordered_map<int, std::string>& HashedNames() {
    // Created on first use, so names can be hashed while other static objects are still being
    // initialised.
    static std::unordered_map<int, std::string> names;
    return names;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // Reading bytes as unsigned keeps values above 127 from being sign-extended before the xor;
    // the unsigned multiplication wraps at 32 bits, which the hash relies on.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    const int id = static_cast<int>(h);
    // Remembers the name so that the id overloads can go back to it; emplace leaves an entry that
    // already exists for this id unchanged.
    HashedNames().emplace(id, std::string(name));
    return id;
}

const std::string& Animator::NameOf(int id) {
    auto& names = HashedNames();
    auto it = names.find(id);
    if (it != names.end()) return it->second;
    // An id that was never hashed here still gets a stable, readable name.
    return names.emplace(id, "#" + std::to_string(id)).first->second;
}

// ---------------------------------------------------------------- parameters

void Animator::SetTriggerNamed(const std::string& name) {
    // Recorded before any decision, so the record shows the trigger whether it starts a clip,
    // waits or matches nothing.
    record_.push_back({AnimatorCall::Trigger, name, 1});
    const AnimationClip* clip = runtimeAnimatorController ? runtimeAnimatorController->ClipForTrigger(name) : nullptr;
    if (clip && isActiveAndEnabled() && !HeldByCurrentClip()) {
        StartClip(*clip, 0);
        return;
    }
    // Reached without a controller or mapped clip, while disabled, or while the current clip holds
    // triggers back. Setting the same trigger twice leaves one pending entry.
    pendingTriggers_[name] = true;
    // Update is what retries pending triggers, so the animator has to be in the update pass even
    // when its clip has finished.
    SetUpdateIdle(false);
}

void Animator::SetTrigger(const std::string& name) { SetTriggerNamed(name); }
void Animator::SetTrigger(int id) { SetTriggerNamed(NameOf(id)); }

void Animator::ResetTrigger(const std::string& name) {
    record_.push_back({AnimatorCall::ResetTrigger, name, 0});
    pendingTriggers_.erase(name);
    // The erased trigger may have been the last reason to keep updating.
    RefreshIdle();
}
void Animator::ResetTrigger(int id) { ResetTrigger(NameOf(id)); }

bool Animator::IsTriggerPending(const std::string& name) const { return pendingTriggers_.count(name) != 0; }

void Animator::SetBool(const std::string& name, bool value) {
    record_.push_back({AnimatorCall::Bool, name, value ? 1.0f : 0.0f});
    bools_[name] = value;
}
void Animator::SetBool(int id, bool value) { SetBool(NameOf(id), value); }
bool Animator::GetBool(const std::string& name) const {
    // Looks up with find because indexing the map would insert an entry on a mere read.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
bool Animator::GetBool(int id) const { return GetBool(NameOf(id)); }

void Animator::SetInteger(const std::string& name, int value) {
    // The record holds floats, so integers beyond 24 bits are rounded there (16777217 is recorded
    // as 16777216); the parameter itself stays exact.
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
    // Unlike a trigger, this neither waits for a clip that holds triggers back nor checks that the
    // animator is enabled.
    StartClip(*clip, normalizedTime);
}
void Animator::Play(int stateId, float normalizedTime) { Play(NameOf(stateId), normalizedTime); }

void Animator::StartClip(const AnimationClip& clip, float normalizedTime) {
    current_ = clip;  // copy first: `clip` may live in a controller a handler later edits
    // Advance fires events in index order, so they must be in time order; the stable sort keeps
    // events at equal times in their authored order. It has to come before fired_ is filled, which
    // is indexed the same way.
    std::stable_sort(current_.events.begin(), current_.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    hasClip_ = true;
    SetUpdateIdle(false);
    // Tells an Advance that is still inside one of the old clip's handlers to stop.
    ++generation_;
    laps_ = 0;
    clipTime_ = 0;
    fired_.assign(current_.events.size(), false);
    const float start = std::clamp(normalizedTime, 0.0f, 1.0f) * current_.length;
    // Starting part-way skips the events before the start point.
    for (size_t i = 0; i < current_.events.size(); ++i)
        if (current_.events[i].time < start) fired_[i] = true;
    // No event fires here. One exactly at the start time, including time 0, is left unfired for
    // the next Advance.
    clipTime_ = start;
    // Stays -1 for a curve whose path finds no object, and ApplyCurves then skips it.
    curveTargets_.assign(current_.curves.size(), -1);
    for (std::size_t i = 0; i < current_.curves.size(); ++i) {
        const AnimatedCurve& c = current_.curves[i];
        Transform* t = c.path.empty() ? &transform() : transform().Find(c.path);
        if (!t) continue;
        const int index = DrivenFor(t->gameObject(), c.property);
        curveTargets_[i] = index;
        // Must be fetched after DrivenFor, which may grow driven_ and so invalidate earlier
        // references.
        Driven& d = driven_[static_cast<std::size_t>(index)];
        // The value without this animator's own offset: a restarted slide starts from the place.
        const float now = GetAnimatedValue(t->gameObject(), c.property);
        // If a slide to place 100 is restarted while its offset is -150, the property reads -50
        // and the base becomes -50 + 150 = 100. Likewise a scale of 1.5 under a factor of 0.5
        // gives a base of 3.
        if (IsAdditive(c.property)) d.base = now - d.offset;
        else if (d.offset != 0) d.base = now / d.offset;  // a factor of 0 keeps the base it had
    }
    // Writes the starting pose at once, so the object does not show its old values until the next
    // Update.
    ApplyCurves();
}

float GetAnimatedValue(const SceneObject& object, AnimatedProperty property) {
    const Transform& t = object.transform();
    auto graphicValue = [&](int channel) {
        const Graphic* g = object.GetComponent<Graphic>();
        if (!g) return 0.0f;
        return channel == 0 ? g->color.r : channel == 1 ? g->color.g : channel == 2 ? g->color.b : g->color.a;
    };
    switch (property) {
        case AnimatedProperty::GraphicAlpha: return graphicValue(3);
        case AnimatedProperty::ColorR: return graphicValue(0);
        case AnimatedProperty::ColorG: return graphicValue(1);
        case AnimatedProperty::ColorB: return graphicValue(2);
        case AnimatedProperty::CanvasGroupAlpha: {
            const CanvasGroup* g = object.GetComponent<CanvasGroup>();
            return g ? g->alpha() : 0.0f;
        }
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY: {
            const RectTransform* r = object.GetComponent<RectTransform>();
            if (!r) return 0.0f;
            return property == AnimatedProperty::AnchoredPositionX ? r->anchoredPosition().x : r->anchoredPosition().y;
        }
        // One axis stands for all three, matching the uniform scale that SetAnimatedValue writes.
        case AnimatedProperty::Scale: return t.localScale().x;
        case AnimatedProperty::RotationZ: return t.localEulerAngles().z;
        case AnimatedProperty::Active: return object.activeSelf() ? 1.0f : 0.0f;
    }
    return 0.0f;
}

void SetAnimatedValue(SceneObject& object, AnimatedProperty property, float value) {
    Transform& t = object.transform();
    auto setGraphics = [&](int channel) {
        object.ForEachComponent<Graphic>([&](Graphic& g) {
            (channel == 0 ? g.color.r : channel == 1 ? g.color.g : channel == 2 ? g.color.b : g.color.a) = value;
        });
    };
    switch (property) {
        case AnimatedProperty::GraphicAlpha: setGraphics(3); break;
        case AnimatedProperty::ColorR: setGraphics(0); break;
        case AnimatedProperty::ColorG: setGraphics(1); break;
        case AnimatedProperty::ColorB: setGraphics(2); break;
        case AnimatedProperty::CanvasGroupAlpha:
            if (CanvasGroup* g = object.GetComponent<CanvasGroup>()) g->SetAlpha(value);
            break;
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY:
            if (RectTransform* r = object.GetComponent<RectTransform>()) {
                Vector2 p = r->anchoredPosition();
                (property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = value;
                // Only one axis was replaced, so the other keeps its value; an unchanged position
                // is not written again.
                if (!(p == r->anchoredPosition())) r->SetAnchoredPosition(p);
            }
            break;
        case AnimatedProperty::Scale: {
            if (!(t.localScale() == Vector3{value, value, value})) t.SetLocalScale({value, value, value});
            break;
        }
        case AnimatedProperty::RotationZ: {
            const Vector3 e = t.localEulerAngles();
            t.SetLocalEulerAngles({e.x, e.y, value});
            break;
        }
        case AnimatedProperty::Active: {
            const bool on = value >= 0.5f;
            // Curves write every frame, so SetActive is called only when the flag really changes.
            if (object.activeSelf() != on) object.SetActive(on);
            break;
        }
    }
}


int Animator::DrivenFor(SceneObject& object, AnimatedProperty property) {
    // One entry per object and property, shared by every clip that drives it. Its rest value
    // therefore dates from the first time, not from the latest clip.
    for (std::size_t i = 0; i < driven_.size(); ++i)
        if (driven_[i].object.Get() == &object && driven_[i].property == property) return static_cast<int>(i);
    const float now = GetAnimatedValue(object, property);
    // A new entry starts with the neutral offset, so StartClip takes the current value as its
    // base.
    driven_.push_back({Ref<SceneObject>(&object), property, now, NoOffset(property), now});
    return static_cast<int>(driven_.size() - 1);
}

void Animator::ApplyCurves() {
    if (!hasClip_) return;
    // Writing the active flag can run other code that destroys this animator; the reference lets
    // the loop notice before it touches a member again.
    const Ref<Animator> self(this);
    for (std::size_t i = 0; i < current_.curves.size() && i < curveTargets_.size(); ++i) {
        if (curveTargets_[i] < 0) continue;
        Driven& d = driven_[static_cast<std::size_t>(curveTargets_[i])];
        SceneObject* target = d.object.Get();
        if (!target) continue;
        const AnimatedCurve& c = current_.curves[i];
        const float value = c.curve.Evaluate(clipTime_);
        if (c.relative) {
            d.offset = value;
            SetAnimatedValue(*target, c.property, Combine(c.property, d.base, value));
        } else {
            // An absolute curve replaces the value, so there is no offset for a later start or
            // restore to take out.
            d.offset = NoOffset(c.property);
            SetAnimatedValue(*target, c.property, value);
        }
        if (!self) return;  // a hidden object may end what owns this animator
    }
}

// For a place of 100 shown at -50 under an offset of -150, the restore gives 100. If the game has
// moved it by 20 meanwhile, it reads -30 and goes to 120.
void Animator::RestoreDriven() {
    for (Driven& d : driven_) {
        SceneObject* target = d.object.Get();
        if (!target) continue;
        // A place the game may have moved since keeps the move; everything else goes back to rest.
        if (IsAdditive(d.property)) SetAnimatedValue(*target, d.property, GetAnimatedValue(*target, d.property) - d.offset);
        else SetAnimatedValue(*target, d.property, d.rest);
        // With the offset neutral again, a second restore does not subtract it twice and the next
        // clip start reads the right base.
        d.offset = NoOffset(d.property);
    }
}

// Writes no property: the values the clip last set stay until something else changes them.
void Animator::StopClip() {
    hasClip_ = false;
    // Must follow clearing hasClip_, which AtRest reads.
    RefreshIdle();
    ++generation_;
    fired_.clear();
    clipTime_ = 0;
    laps_ = 0;
}

bool Animator::IsPlaying() const {
    if (!hasClip_ || !isActiveAndEnabled()) return false;
    // A looping clip without a length cannot loop, so it is judged by the clock like any other.
    return (current_.loop && current_.length > 0) || clipTime_ < current_.length;
}

bool Animator::AtRest() const {
    // A clip that does not loop, stands at its end and has fired every event: frames change
    // nothing more (the clock stays at the end, no value is written).
    if (!hasClip_) return true;
    if ((current_.loop && current_.length > 0) || clipTime_ != current_.length) return false;
    return std::find(fired_.begin(), fired_.end(), false) == fired_.end();
}

bool Animator::HeldByCurrentClip() const {
    // A looping clip has no end to wait for, so it never holds a trigger back.
    return hasClip_ && current_.waitsForEnd && !current_.loop && clipTime_ < current_.length;
}

bool Animator::IsInState(const std::string& stateName) const { return hasClip_ && current_.name == stateName; }

float Animator::normalizedTime() const {
    if (!hasClip_ || current_.length <= 0) return hasClip_ ? 1.0f : 0.0f;
    // Two full laps of a 4 second clip plus 1 second give (2 * 4 + 1) / 4 = 2.25.
    return (static_cast<float>(laps_) * current_.length + clipTime_) / current_.length;
}

std::uint64_t Animator::RegisterEvent(const std::string& name, std::function<void()> handler, Component* owner) {
    if (!handler) return 0;
    // Ids start at 1, so the 0 returned for an empty function never matches a handler. The last
    // flag tells a handler registered without an owner from one whose owner is gone, since the
    // reference is empty in both cases.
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
    for (const auto& h : handlers_)
        if (h.name == handler && (!h.hasOwner || h.owner)) due.push_back(h.fn);
    for (auto& fn : due) fn();
}

void Animator::Advance(float seconds) {
    if (!hasClip_) return;
    const std::uint64_t gen = generation_;
    // Requiring a positive length also ends the loop below: with a length of 0, each lap would
    // take nothing off the clock.
    const bool loops = current_.loop && current_.length > 0;
    const float before = clipTime_;
    // The clock moves before the events fire, so a handler sees the time at the end of the step. A
    // trigger set by a handler in the step that reaches the clip's end is therefore no longer held
    // back.
    clipTime_ += seconds;
    // One pass per lap touched by the step. With length 2, time 1.75 and a step of 0.5, the first
    // pass fires events up to 2, the clock wraps to 0.25, and the second pass fires those up to
    // 0.25.
    while (true) {
        const bool lapDone = loops && clipTime_ >= current_.length;
        const float limit = lapDone ? current_.length : clipTime_;
        for (size_t i = 0; i < current_.events.size(); ++i) {
            if (fired_[i] || current_.events[i].time > limit) continue;
            // Marked before the call, so the event counts as fired whatever its handler does.
            fired_[i] = true;
            Fire(current_.events[i].handler);
            if (generation_ != gen || !hasClip_) return;  // a handler started another clip
        }
        if (!lapDone) break;
        clipTime_ -= current_.length;
        ++laps_;
        // Each new lap may fire every event again, including those skipped by a part-way start.
        fired_.assign(current_.events.size(), false);
    }
    if (!loops && clipTime_ > current_.length) clipTime_ = current_.length;
    // A finished clip wrote its last values; after that the game may change them.
    if (loops || clipTime_ != before) ApplyCurves();
    // Once the clip has ended with its events fired and no trigger waits, the animator can leave
    // the update pass; a clip started meanwhile has made its own choice.
    if (!loops && generation_ == gen && IsAlive()) RefreshIdle();
}

void Animator::Update() {
    // A trigger set before the controller could play it starts its clip now.
    if (runtimeAnimatorController && !pendingTriggers_.empty() && !HeldByCurrentClip()) {
        // Pending triggers are tried in name order, not in the order they were set; unmapped ones
        // are passed over and stay pending.
        for (auto it = pendingTriggers_.begin(); it != pendingTriggers_.end(); ++it) {
            if (const AnimationClip* clip = runtimeAnimatorController->ClipForTrigger(it->first)) {
                const AnimationClip copy = *clip;
                pendingTriggers_.erase(it);
                StartClip(copy, 0);
                // At most one clip starts per Update, and erase has already invalidated the
                // iterator. The new clip is advanced by this frame's time below.
                break;
            }
        }
    }
    if (!hasClip_) return;  // nothing plays: the clock has nothing to move
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Negative speed stands still and never runs backwards. Even a step of 0 fires events that are
    // due at the current time.
    Advance(dt * std::max(0.0f, speed));
}

void Animator::OnEnable() {
    pendingTriggers_.clear();
    RefreshIdle();
    const Ref<Animator> self(this);
    RestoreDriven();
    // Restoring an active flag can disable or destroy this animator, and then nothing may be
    // started.
    if (!self || !isActiveAndEnabled()) return;
    // Restarts a clip that has events, or one that has neither events nor curves. A clip with
    // curves alone is dropped, as its properties have just been restored, and the default state
    // takes over.
    if (hasClip_ && (!current_.events.empty() || current_.curves.empty())) {
        const AnimationClip clip = current_;
        StartClip(clip, 0);
        return;
    }
    if (hasClip_) StopClip();
    if (runtimeAnimatorController && !runtimeAnimatorController->defaultState.empty()) {
        if (const AnimationClip* clip = runtimeAnimatorController->FindClip(runtimeAnimatorController->defaultState))
            StartClip(*clip, 0);
    }
}

}  // namespace engine
