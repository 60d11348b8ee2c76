#include "platform/Scheduler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace engine {

namespace {
// Frame times are sums of float deltas; a wait of 0.5 s at 120 frames per second must end on
// the 60th frame even though 60 * (1/120) rounds to a hair below 0.5.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

bool Sequence::MoveNext() {
    if (Done()) return false;
    handle_.resume();
    if (handle_.promise().error) {
        auto error = std::exchange(handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return !handle_.done();
}

std::shared_ptr<Sequence> Sequence::TakeNested() {
    auto* nested = std::get_if<std::shared_ptr<Sequence>>(&handle_.promise().current);
    if (!nested) return nullptr;
    auto out = std::move(*nested);
    handle_.promise().current = std::monostate{};
    return out;
}

void Sequence::Reset() { throw std::logic_error("Resetting a step sequence is not supported"); }

bool Coroutine::IsRunning() const { return id_ != 0 && Engine::Exists() && Engine::Current().scheduler().IsRunning(id_); }

Scheduler::~Scheduler() {
    for (auto& r : routines_) r->stack.clear();
}

Coroutine Scheduler::Start(Component& host, Sequence seq) {
    if (!seq) return {};
    auto routine = std::make_unique<Routine>();
    Routine* r = routine.get();
    r->id = nextId_++;
    r->host = &host;
    r->stack.push_back(std::make_shared<Sequence>(std::move(seq)));
    routines_.push_back(std::move(routine));
    byId_[r->id] = r;
    host.routines_++;
    const auto id = r->id;
    if (!Step(*r)) Finish(*r);
    return Coroutine(id);
}

void Scheduler::Finish(Routine& r) {
    if (byId_.erase(r.id)) r.host->routines_--;
    r.stopped = true;
    dirty_ = true;
}

void Scheduler::Stop(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    Finish(*it->second);
}

void Scheduler::StopAll(const Component& host) {
    if (host.routines_ == 0) return;
    for (auto& r : routines_)
        if (r->host == &host && !r->stopped) Finish(*r);
}

bool Scheduler::IsRunning(std::uint64_t id) const { return byId_.count(id) != 0; }

bool Scheduler::Step(Routine& r) {
    r.running = true;
    bool waiting = false;
    while (!r.stack.empty() && !r.stopped) {
        std::shared_ptr<Sequence> top = r.stack.back();
        bool goesOn = false;
        try {
            goesOn = top->MoveNext();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Step sequence failed: ") + e.what());
            break;
        }
        if (r.stopped) break;
        if (!goesOn) {
            r.stack.pop_back();  // the outer sequence resumes at once
            continue;
        }
        const Wait& w = top->Current();
        r.yieldFrame = Time::frameCount();
        r.yieldStamp = ++stamp_;
        if (std::holds_alternative<std::shared_ptr<Sequence>>(w)) {
            auto nested = top->TakeNested();
            if (nested && *nested) {
                r.stack.push_back(std::move(nested));
                continue;
            }
            r.kind = WaitKind::NextFrame;
        } else if (std::holds_alternative<std::monostate>(w)) {
            r.kind = WaitKind::NextFrame;
        } else if (std::holds_alternative<WaitForEndOfFrame>(w)) {
            r.kind = WaitKind::EndOfFrame;
        } else if (auto* s = std::get_if<WaitForSeconds>(&w)) {
            r.kind = WaitKind::Seconds;
            r.until = Time::timeAsDouble() + s->seconds;
        } else if (auto* rs = std::get_if<WaitForSecondsRealtime>(&w)) {
            r.kind = WaitKind::Realtime;
            r.until = Time::unscaledTimeAsDouble() + rs->seconds;
        } else if (std::holds_alternative<WaitUntil>(w)) {
            r.kind = WaitKind::Until;
        } else if (std::holds_alternative<WaitWhile>(w)) {
            r.kind = WaitKind::While;
        } else {
            r.kind = WaitKind::Load;
        }
        waiting = true;
        break;
    }
    r.running = false;
    return waiting && !r.stopped;
}

bool Scheduler::Ready(const Routine& r, int frame, double time, double unscaledTime) const {
    if (r.yieldFrame >= frame) return false;
    const Wait& w = r.stack.back()->Current();
    switch (r.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return time + TIME_TOLERANCE >= r.until;
        case WaitKind::Realtime: return unscaledTime + TIME_TOLERANCE >= r.until;
        case WaitKind::Until: {
            auto& p = std::get<WaitUntil>(w).predicate;
            return !p || p();
        }
        case WaitKind::While: {
            auto& p = std::get<WaitWhile>(w).predicate;
            return !p || !p();
        }
        case WaitKind::Load: {
            auto& op = std::get<std::shared_ptr<AsyncOperation>>(w);
            return !op || op->isDone();
        }
        default: return false;
    }
}

void Scheduler::ResumeFramePhase(int frame, double time, double unscaledTime) {
    const std::size_t count = routines_.size();  // sequences started during this phase wait
    for (std::size_t i = 0; i < count; ++i) {
        Routine* r = routines_[i].get();
        if (r->stopped || r->running || r->kind == WaitKind::EndOfFrame || r->kind == WaitKind::None) continue;
        bool ready = false;
        try {
            ready = Ready(*r, frame, time, unscaledTime);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Step sequence condition failed: ") + e.what());
            Finish(*r);
            continue;
        }
        if (ready && !r->stopped && !Step(*r)) Finish(*r);
    }
}

void Scheduler::ResumeEndOfFramePhase() {
    const std::uint64_t phaseStart = stamp_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine* r = routines_[i].get();
        if (r->stopped || r->running || r->kind != WaitKind::EndOfFrame || r->yieldStamp > phaseStart) continue;
        if (!Step(*r)) Finish(*r);
    }
}

void Scheduler::Collect() {
    if (!dirty_) return;
    dirty_ = false;
    // Frames are destroyed outside the vector first: their destructors may start or stop
    // other sequences.
    std::vector<std::unique_ptr<Routine>> dead;
    auto keep = std::stable_partition(routines_.begin(), routines_.end(),
                                      [](const std::unique_ptr<Routine>& r) { return !r->stopped || r->running; });
    for (auto it = keep; it != routines_.end(); ++it) dead.push_back(std::move(*it));
    routines_.erase(keep, routines_.end());
    dead.clear();
    for (auto& r : routines_)
        if (r->stopped) dirty_ = true;  // stopped while its step runs: freed next time
}

}  // namespace engine
