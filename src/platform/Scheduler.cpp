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

std::shared_ptr<Sequence> Sequence::promise_type::TakeNested() {
    auto* nested = std::get_if<std::shared_ptr<Sequence>>(&current);
    if (!nested) return nullptr;
    auto out = std::move(*nested);
    current = std::monostate{};
    return out;
}

std::shared_ptr<Sequence> Sequence::TakeNested() { return handle_.promise().TakeNested(); }

void Sequence::Reset() { throw std::logic_error("Resetting a step sequence is not supported"); }

bool Coroutine::IsRunning() const { return id_ != 0 && Engine::Exists() && Engine::Current().scheduler().IsRunning(id_); }

Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        r->stack.clear();
        r->top = nullptr;
    }
}

[[gnu::always_inline]] inline void Scheduler::Queue::Push(Routine* r) {
    if (lastId > r->id) sorted = false;
    lastId = r->id;
    items.push_back(r);
}

namespace {
// Min-heap order on (deadline, start order), for std::push_heap and std::pop_heap.
// A function object rather than a function, so that the search algorithms inline it.
struct EarlierDeadline {
    template <class D>
    bool operator()(const D& a, const D& b) const {
        return a.until != b.until ? a.until < b.until : a.id < b.id;
    }
};
template <class R>
bool StartedEarlier(const R* a, const R* b) {
    return a->id < b->id;
}
}  // namespace

Coroutine Scheduler::Start(Component& host, Sequence seq) {
    if (!seq) return {};
    auto routine = std::make_unique<Routine>();
    Routine* r = routine.get();
    r->id = nextId_++;
    r->host = &host;
    r->stack.push_back(std::make_shared<Sequence>(std::move(seq)));
    r->top = r->stack.back()->handle_;
    routines_.push_back(std::move(routine));
    byId_[r->id] = r;
    host.routines_++;
    const auto id = r->id;
    if (Step(*r, engine_.frameCount))
        Enqueue(*r);
    else
        Finish(*r);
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

namespace {
// Rare paths of a step, kept out of the loop that resumes every routine.
[[gnu::noinline, gnu::cold]] void LogStepFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Step sequence failed: ") + e.what());
    }
}
}  // namespace

void Scheduler::PopTop(Routine& r) {
    r.stack.pop_back();
    r.top = r.stack.empty() ? nullptr : r.stack.back()->handle_;
}

[[gnu::always_inline]] inline bool Scheduler::Step(Routine& r, int frame) {
    r.running = true;
    bool waiting = false;
    while (r.top && !r.stopped) {
        const Sequence::Handle h = r.top;
        if (h.done()) [[unlikely]] {
            PopTop(r);
            continue;
        }
        h.resume();
        Sequence::promise_type& p = h.promise();
        if (p.error) [[unlikely]] {
            LogStepFailure(std::exchange(p.error, nullptr));
            break;
        }
        if (r.stopped) break;
        if (h.done()) {
            PopTop(r);  // the outer sequence resumes at once
            continue;
        }
        r.yieldFrame = frame;
        r.kind = p.kind;
        if (p.kind == WaitKind::NextFrame) [[likely]] {
            // the commonest wait: nothing more to note
        } else if (p.kind == WaitKind::Nested) [[unlikely]] {
            if (PushNested(r, p)) continue;
            r.kind = WaitKind::NextFrame;
        } else if (p.kind == WaitKind::Seconds) {
            r.until = engine_.time + p.seconds;
        } else if (p.kind == WaitKind::Realtime) {
            r.until = engine_.unscaledTime + p.seconds;
        }
        waiting = true;
        break;
    }
    r.running = false;
    return waiting && !r.stopped;
}

bool Scheduler::PushNested(Routine& r, Sequence::promise_type& p) {
    auto nested = p.TakeNested();
    if (!nested || !*nested) return false;
    r.stack.push_back(std::move(nested));
    r.top = r.stack.back()->handle_;
    return true;
}

bool Scheduler::ConditionHolds(Routine& r) {
    try {
        const Wait& w = r.top.promise().current;
        if (r.kind == WaitKind::Until) {
            auto& p = std::get<WaitUntil>(w).predicate;
            return !p || p();
        }
        if (r.kind == WaitKind::While) {
            auto& p = std::get<WaitWhile>(w).predicate;
            return !p || !p();
        }
        auto& op = std::get<std::shared_ptr<AsyncOperation>>(w);
        return !op || op->isDone();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Step sequence condition failed: ") + e.what());
        Finish(r);
        return false;
    }
}

[[gnu::always_inline]] inline void Scheduler::Enqueue(Routine& r) {
    switch (r.kind) {
        case WaitKind::NextFrame: nextFrame_.Push(&r); break;
        case WaitKind::EndOfFrame: endOfFrame_.Push(&r); break;
        case WaitKind::Seconds:
            PushDeadline(seconds_, {r.until, r.id, &r});
            break;
        case WaitKind::Realtime:
            PushDeadline(realtime_, {r.until, r.id, &r});
            break;
        default: polled_.Push(&r); break;
    }
}

void Scheduler::Take(Queue& q) {
    if (q.items.empty()) return;
    if (!q.sorted) std::sort(q.items.begin(), q.items.end(), StartedEarlier<Routine>);
    q.sorted = true;
    q.lastId = 0;
    if (batch_.empty()) {
        std::swap(batch_, q.items);  // the queue refills into the batch's old storage
        return;
    }
    const auto mid = static_cast<std::ptrdiff_t>(batch_.size());
    batch_.insert(batch_.end(), q.items.begin(), q.items.end());
    q.items.clear();
    if (mid > 0) std::inplace_merge(batch_.begin(), batch_.begin() + mid, batch_.end(), StartedEarlier<Routine>);
}

void Scheduler::PushDeadline(std::deque<Deadline>& queue, Deadline d) {
    if (queue.empty() || !EarlierDeadline{}(d, queue.back()))
        queue.push_back(d);
    else
        queue.insert(std::upper_bound(queue.begin(), queue.end(), d, EarlierDeadline{}), d);
}

void Scheduler::TakeDue(std::deque<Deadline>& queue, double now) {
    const auto mid = static_cast<std::ptrdiff_t>(batch_.size());
    while (!queue.empty() && now + TIME_TOLERANCE >= queue.front().until) {
        batch_.push_back(queue.front().routine);
        queue.pop_front();
    }
    if (batch_.begin() + mid == batch_.end()) return;
    std::sort(batch_.begin() + mid, batch_.end(), StartedEarlier<Routine>);
    if (mid > 0) std::inplace_merge(batch_.begin(), batch_.begin() + mid, batch_.end(), StartedEarlier<Routine>);
}

void Scheduler::ResumeFramePhase(int frame, double time, double unscaledTime) {
    // Everything that may be due this frame, in start order; routines not yet due stay filed.
    // A routine that waited only since this frame (or starts during the phase) waits on.
    batch_.clear();
    Take(nextFrame_);
    TakeDue(seconds_, time);
    TakeDue(realtime_, unscaledTime);
    Take(polled_);
    if (batch_.empty()) return;
    inPhase_ = true;
    for (std::size_t i = 0; i < batch_.size(); ++i) {
        Routine* r = batch_[i];
        if (r->stopped) continue;  // freed by Collect
        if (r->yieldFrame >= frame) {
            Enqueue(*r);
            continue;
        }
        const bool polled = r->kind == WaitKind::Until || r->kind == WaitKind::While || r->kind == WaitKind::Load;
        const bool ready = !polled || ConditionHolds(*r);
        if (r->stopped) continue;
        if (!ready)
            Enqueue(*r);
        else if (Step(*r, frame))
            Enqueue(*r);
        else
            Finish(*r);
    }
    batch_.clear();
    inPhase_ = false;
}

void Scheduler::ResumeEndOfFramePhase() {
    if (endOfFrame_.items.empty()) return;  // nothing waits for the end of this frame
    const int frame = engine_.frameCount;
    // Routines that wait for the end of a frame during this phase wait for the next one.
    batch_.clear();
    Take(endOfFrame_);
    inPhase_ = true;
    for (std::size_t i = 0; i < batch_.size(); ++i) {
        Routine* r = batch_[i];
        if (r->stopped) continue;
        if (Step(*r, frame))
            Enqueue(*r);
        else
            Finish(*r);
    }
    batch_.clear();
    inPhase_ = false;
}

void Scheduler::Collect() {
    if (!dirty_ || inPhase_) return;
    dirty_ = false;
    auto stopped = [](const Routine* r) { return r->stopped; };
    for (Queue* q : {&nextFrame_, &polled_, &endOfFrame_}) {
        std::erase_if(q->items, stopped);
        q->lastId = q->items.empty() ? 0 : q->items.back()->id;
    }
    for (auto* queue : {&seconds_, &realtime_}) {
        std::erase_if(*queue, [](const Deadline& d) { return d.routine->stopped; });
    }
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
