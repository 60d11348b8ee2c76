#include "platform/Scheduler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    if (handle_.promise().Failed()) std::rethrow_exception(handle_.promise().TakeError());
    return !handle_.done();
}

std::shared_ptr<Sequence> Sequence::promise_type::TakeNested() {
    auto* nested = rare ? std::get_if<std::shared_ptr<Sequence>>(&rare->current) : nullptr;
    if (!nested) return nullptr;
    auto out = std::move(*nested);
    rare->current = std::monostate{};
    return out;
}

namespace {
constexpr std::uintptr_t CACHE_LINE = 64;
}  // namespace

// Frames are aligned by hand inside a block one line longer, with the block's own address kept
// just before the frame: an aligned allocation would leave free gaps in the heap, which the
// small blocks allocated after it would be scattered into.
void* Sequence::promise_type::operator new(std::size_t size) {
    void* block = ::operator new(size + CACHE_LINE);
    const auto at = (reinterpret_cast<std::uintptr_t>(block) + CACHE_LINE) & ~(CACHE_LINE - 1);
    static_assert(alignof(std::max_align_t) >= sizeof(void*), "room for the block's address before the frame");
    void* frame = static_cast<char*>(block) + (at - reinterpret_cast<std::uintptr_t>(block));
    std::memcpy(static_cast<char*>(frame) - sizeof(void*), &block, sizeof(void*));
    return frame;
}

void Sequence::promise_type::operator delete(void* frame) {
    void* block = nullptr;
    std::memcpy(&block, static_cast<char*>(frame) - sizeof(void*), sizeof(void*));
    ::operator delete(block);
}

void Sequence::promise_type::FreeRare::operator()(Rare* rare) const { delete rare; }

void Sequence::promise_type::ForgetWait() {
    if (rare) rare->current = std::monostate{};
}

const Wait& Sequence::promise_type::CurrentWait() {
    Wait& current = Extra().current;
    switch (kind) {
        case WaitKind::NextFrame: current = std::monostate{}; break;
        case WaitKind::EndOfFrame: current = WaitForEndOfFrame{}; break;
        case WaitKind::Seconds: current = WaitForSeconds{seconds}; break;
        case WaitKind::Realtime: current = WaitForSecondsRealtime{seconds}; break;
        default: break;  // conditions, loads and nested sequences are kept as handed back
    }
    return current;
}

std::shared_ptr<Sequence> Sequence::TakeNested() { return handle_.promise().TakeNested(); }

void Sequence::Reset() { throw std::logic_error("Resetting a step sequence is not supported"); }

bool Coroutine::IsRunning() const { return id_ != 0 && Engine::Exists() && Engine::Current().scheduler().IsRunning(id_); }

Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        r->Release();
        r->top = nullptr;
    }
}

[[gnu::always_inline]] inline void Scheduler::Queue::Push(Waiting w) {
    if (lastId > w.id) sorted = false;
    lastId = w.id;
    items.push_back(w);
}

namespace {
// Start order, as a function object so that the sort and merge algorithms inline it.
struct StartedEarlier {
    template <class W>
    bool operator()(const W& a, const W& b) const {
        return a.id < b.id;
    }
};
}  // namespace

Coroutine Scheduler::Start(Component& host, Sequence seq) {
    if (!seq) return {};
    auto routine = std::make_unique<Routine>();
    Routine* r = routine.get();
    r->id = nextId_++;
    r->host = &host;
    r->outer = std::move(seq);
    r->top = r->outer.handle_;
    routines_.push_back(std::move(routine));
    byId_[r->id] = r;
    host.routines_++;
    const auto id = r->id;
    // A frame freed while this first step runs must not be this one; steps inside a phase are
    // covered by the phase itself.
    r->running = true;
    if (r->top.done()) [[unlikely]] {  // a sequence stepped to its end by hand
        PopTop(*r);
        Finish(*r);
    } else {
        Resume({id, r->top}, engine_.frameCount);
    }
    r->running = false;
    return Coroutine(id);
}

void Scheduler::Finish(Routine& r) {
    if (byId_.erase(r.id)) r.host->routines_--;
    r.stopped = true;
    if (r.top) r.top.promise().stopped = true;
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

Sequence::Handle Scheduler::PopTop(Routine& r) {
    if (r.nested.empty())
        r.outer = Sequence();
    else
        r.nested.pop_back();
    r.top = r.nested.empty() ? r.outer.handle_ : r.nested.back()->handle_;
    return r.top;
}

[[gnu::always_inline]] inline void Scheduler::Resume(Waiting w, int frame) {
    Sequence::promise_type& p = w.top.promise();
    w.top.resume();
    // Any wait but a nested sequence is filed at once; an end or a failure reads Ended.
    if (p.kind < WaitKind::Nested && !p.stopped) [[likely]]
        File(w, p, frame);
    else
        Settle(w, frame);
}

void Scheduler::Settle(Waiting w, int frame) {
    Sequence::Handle h = w.top;
    // A routine stopped during its step was finished then; any other is still listed.
    const auto listed = byId_.find(w.id);
    Routine* r = listed == byId_.end() ? nullptr : listed->second;
    for (;;) {
        Sequence::promise_type& p = h.promise();
        if (p.Failed()) [[unlikely]] {
            LogStepFailure(p.TakeError());
            break;
        }
        if (p.stopped || !r) break;
        if (h.done()) {
            h = PopTop(*r);  // the outer sequence resumes at once
            if (!h) break;
            h.resume();
            continue;
        }
        if (p.kind == WaitKind::Nested) {
            if (const Sequence::Handle nested = PushNested(*r, p)) {
                h = nested;
                if (!h.done()) h.resume();  // one stepped to its end by hand is popped at once
                continue;
            }
            p.kind = WaitKind::NextFrame;
        }
        w.top = h;
        File(w, p, frame);
        return;
    }
    if (r) Finish(*r);
}

Sequence::Handle Scheduler::PushNested(Routine& r, Sequence::promise_type& p) {
    auto nested = p.TakeNested();
    if (!nested || !*nested) return nullptr;
    r.nested.push_back(std::move(nested));
    r.top = r.nested.back()->handle_;
    return r.top;
}

bool Scheduler::ConditionHolds(std::uint64_t id, Sequence::promise_type& p) {
    try {
        const Wait& w = p.rare->current;  // made when the condition or load was handed back
        if (p.kind == WaitKind::Until) {
            auto& pred = std::get<WaitUntil>(w).predicate;
            return !pred || pred();
        }
        if (p.kind == WaitKind::While) {
            auto& pred = std::get<WaitWhile>(w).predicate;
            return !pred || !pred();
        }
        auto& op = std::get<std::shared_ptr<AsyncOperation>>(w);
        return !op || op->isDone();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Step sequence condition failed: ") + e.what());
        Stop(id);
        return false;
    }
}

namespace {
// Order on (deadline, start order).
bool Earlier(double until, std::uint64_t id, double otherUntil, std::uint64_t otherId) {
    return until != otherUntil ? until < otherUntil : id < otherId;
}
}  // namespace

[[gnu::always_inline]] inline void Scheduler::DeadlineQueue::Push(double until, std::uint64_t id,
                                                                   Sequence::Handle top) {
    if (size_ == mask_ + 1) [[unlikely]]
        Grow();
    if (size_ > 0) [[likely]] {
        const Deadline& back = At(size_ - 1);
        if (Earlier(until, id, back.until, back.id)) [[unlikely]] {
            Insert(until, id, top);
            return;
        }
    }
    // Written field by field: a whole entry built aside and copied stalls on its own stores.
    Deadline& d = At(size_);
    d.until = until;
    d.id = id;
    d.top = top;
    ++size_;
}

void Scheduler::DeadlineQueue::Grow() {
    std::vector<Deadline> ring(std::max<std::size_t>(16, (mask_ + 1) * 2));
    for (std::size_t i = 0; i < size_; ++i) ring[i] = At(i);
    ring_ = std::move(ring);
    head_ = 0;
    mask_ = ring_.size() - 1;
}

void Scheduler::DeadlineQueue::Insert(double until, std::uint64_t id, Sequence::Handle top) {
    // After every entry not later than this one, so equal keys keep their arrival order.
    std::size_t lo = reserved_, hi = size_;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const Deadline& m = At(mid);
        if (Earlier(until, id, m.until, m.id))
            hi = mid;
        else
            lo = mid + 1;
    }
    for (std::size_t i = size_; i > lo; --i) At(i) = At(i - 1);
    At(lo) = {until, id, top};
    ++size_;
}

std::size_t Scheduler::DeadlineQueue::CountDue(double now, bool& inOrder) const {
    std::size_t due = 0;
    std::uint64_t lastId = 0;
    inOrder = true;
    for (; due < size_; ++due) {
        const Deadline& d = At(due);
        if (now + TIME_TOLERANCE < d.until) break;
        if (d.id < lastId) inOrder = false;
        lastId = d.id;
    }
    return due;
}

template <class Drop>
void Scheduler::DeadlineQueue::EraseIf(Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size_; ++i)
        if (!drop(At(i))) At(kept++) = At(i);
    size_ = kept;
}

[[gnu::always_inline]] inline void Scheduler::File(Waiting w, Sequence::promise_type& p, int frame) {
    p.yieldFrame = frame;
    if (p.kind == WaitKind::NextFrame) [[likely]] {
        nextFrame_.Push(w);
        return;
    }
    Enqueue(w, p);
}

[[gnu::always_inline]] inline void Scheduler::Enqueue(Waiting w, const Sequence::promise_type& p) {
    // A seconds wait is due its length after this frame's time. Time moves only between
    // frames, so a routine filed again in the frame it was filed in gets the same deadline.
    switch (p.kind) {
        case WaitKind::NextFrame: nextFrame_.Push(w); break;
        case WaitKind::EndOfFrame: endOfFrame_.Push(w); break;
        case WaitKind::Seconds: seconds_.Push(engine_.time + p.seconds, w.id, w.top); break;
        case WaitKind::Realtime: realtime_.Push(engine_.unscaledTime + p.seconds, w.id, w.top); break;
        default: polled_.Push(w); break;
    }
}

void Scheduler::Take(Queue& q) {
    if (q.items.empty()) return;
    if (!q.sorted) std::sort(q.items.begin(), q.items.end(), StartedEarlier{});
    q.sorted = true;
    q.lastId = 0;
    if (batch_.empty()) {
        std::swap(batch_, q.items);  // the queue refills into the batch's old storage
        return;
    }
    const auto mid = static_cast<std::ptrdiff_t>(batch_.size());
    batch_.insert(batch_.end(), q.items.begin(), q.items.end());
    q.items.clear();
    std::inplace_merge(batch_.begin(), batch_.begin() + mid, batch_.end(), StartedEarlier{});
}

void Scheduler::TakeDue(DeadlineQueue& queue, double now) {
    const auto mid = static_cast<std::ptrdiff_t>(batch_.size());
    while (!queue.Empty() && now + TIME_TOLERANCE >= queue.Front().until) {
        batch_.push_back({queue.Front().id, queue.Front().top});
        queue.PopFront();
    }
    const auto first = batch_.begin() + mid;
    if (first == batch_.end()) return;
    // Waits of one length started in one frame come due together, already in start order.
    if (!std::is_sorted(first, batch_.end(), StartedEarlier{})) std::sort(first, batch_.end(), StartedEarlier{});
    if (mid > 0) std::inplace_merge(batch_.begin(), first, batch_.end(), StartedEarlier{});
}

void Scheduler::ResumeDue(DeadlineQueue& queue, WaitKind kind, double clock, std::size_t due, int frame) {
    inPhase_ = true;
    queue.Reserve(due);
    for (std::size_t i = 0; i < due; ++i) {
        const Deadline d = queue.Reserved(i);  // a copy: a step's pushes may grow the ring
        Sequence::promise_type& p = d.top.promise();
        if (p.stopped) continue;  // freed by Collect
        if (p.yieldFrame >= frame) [[unlikely]] {
            queue.Push(d.until, d.id, d.top);
            continue;
        }
        d.top.resume();
        if (p.kind == kind && !p.stopped) [[likely]] {
            // Waits again on the same clock, which stands still within a frame: back in line.
            p.yieldFrame = frame;
            queue.Push(clock + p.seconds, d.id, d.top);
        } else if (p.kind < WaitKind::Nested && !p.stopped) {
            File({d.id, d.top}, p, frame);
        } else {
            Settle({d.id, d.top}, frame);
        }
    }
    queue.DropReserved();
    inPhase_ = false;
}

void Scheduler::ResumeFramePhase(int frame, double time, double unscaledTime) {
    // Everything that may be due this frame, in start order; routines not yet due stay filed.
    // A routine that waited only since this frame (or starts during the phase) waits on.
    if (nextFrame_.items.empty() && polled_.items.empty()) {
        // Only seconds waits can be due; those of one queue, when already in start order, are
        // resumed from the queue itself.
        bool secondsInOrder = true, realtimeInOrder = true;
        const std::size_t dueSeconds = seconds_.CountDue(time, secondsInOrder);
        const std::size_t dueRealtime = realtime_.CountDue(unscaledTime, realtimeInOrder);
        if (dueRealtime == 0 && secondsInOrder) {
            if (dueSeconds != 0) ResumeDue(seconds_, WaitKind::Seconds, engine_.time, dueSeconds, frame);
            return;
        }
        if (dueSeconds == 0 && realtimeInOrder) {
            ResumeDue(realtime_, WaitKind::Realtime, engine_.unscaledTime, dueRealtime, frame);
            return;
        }
    }
    batch_.clear();
    Take(nextFrame_);
    TakeDue(seconds_, time);
    TakeDue(realtime_, unscaledTime);
    Take(polled_);
    if (batch_.empty()) return;
    inPhase_ = true;
    // Nothing adds to the batch during the phase: what steps file goes to the queues.
    for (const Waiting *it = batch_.data(), *end = it + batch_.size(); it != end; ++it) {
        const Waiting w = *it;
        Sequence::promise_type& p = w.top.promise();
        if (p.stopped) continue;  // freed by Collect
        if (p.yieldFrame >= frame) [[unlikely]] {
            Enqueue(w, p);
            continue;
        }
        if (p.kind == WaitKind::Until || p.kind == WaitKind::While || p.kind == WaitKind::Load) [[unlikely]] {
            const bool ready = ConditionHolds(w.id, p);
            if (p.stopped) continue;
            if (!ready) {
                Enqueue(w, p);
                continue;
            }
        }
        Resume(w, frame);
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
    for (const Waiting *it = batch_.data(), *end = it + batch_.size(); it != end; ++it)
        if (!it->top.promise().stopped) Resume(*it, frame);
    batch_.clear();
    inPhase_ = false;
}

void Scheduler::Collect() {
    if (!dirty_ || inPhase_) return;
    dirty_ = false;
    auto stopped = [](const auto& w) { return w.top.promise().stopped; };
    for (Queue* q : {&nextFrame_, &polled_, &endOfFrame_}) {
        std::erase_if(q->items, stopped);
        q->lastId = q->items.empty() ? 0 : q->items.back().id;
    }
    for (auto* queue : {&seconds_, &realtime_}) queue->EraseIf(stopped);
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
