#pragma once
// The step-sequence scheduler of one engine (internal; game code uses Component::StartCoroutine).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Sequence.h"

namespace engine {

class Component;
class Engine;

/// The scheduler's record of one started sequence and the sequences nested in it (internal).
/// What a resume needs sits in the promise of the running sequence; this holds the rest and is
/// looked up by id only when a routine nests, ends or fails.
struct ScheduledRoutine {
    Sequence::Handle top = nullptr;  // the innermost sequence, the one that runs
    std::uint64_t id = 0;
    Component* host = nullptr;
    bool stopped = false;
    bool running = false;  // inside its first step, run by Start (a phase covers its own steps)
    Sequence outer;        // the sequence started; held here, so a routine that nests none costs no other block
    std::vector<std::shared_ptr<Sequence>> nested;  // the sequences nested in it, outermost first
    ScheduledRoutine() = default;
    ScheduledRoutine(const ScheduledRoutine&) = delete;
    ScheduledRoutine& operator=(const ScheduledRoutine&) = delete;
    ~ScheduledRoutine() { Release(); }
    /// Frees the frames, the outermost first.
    void Release() {
        outer = Sequence();
        nested.clear();
    }
};

/// Runs step sequences on host components, resuming each when its wait is over. Each waiting
/// sequence is filed under its wait kind, so a phase visits only what may be due.
class Scheduler {
public:
    /// A scheduler reading the frame count and clocks of `engine`.
    explicit Scheduler(const Engine& engine) : engine_(engine) {}
    ~Scheduler();
    /// Starts `seq` on `host`, running its first step now; returns its handle.
    Coroutine Start(Component& host, Sequence seq);
    /// Stops one sequence (no further steps run); unknown ids are ignored.
    void Stop(std::uint64_t id);
    /// Stops every sequence hosted by `host`.
    void StopAll(const Component& host);
    /// True while the sequence with this id runs.
    bool IsRunning(std::uint64_t id) const;
    /// Resumes the sequences whose next-frame, seconds, condition or load wait is over.
    void ResumeFramePhase(int frame, double time, double unscaledTime);
    /// Resumes the sequences waiting for the end of the frame.
    void ResumeEndOfFramePhase();
    /// Frees the frames of stopped sequences (before their hosts are freed).
    void Collect();
    /// Number of running sequences.
    std::size_t RunningCount() const { return byId_.size(); }

private:
    using Routine = ScheduledRoutine;
    // A waiting routine as filed: its start order and the sequence to resume, whose promise
    // holds the rest, so that ordering and resuming touch no record.
    struct Waiting {
        std::uint64_t id;
        Sequence::Handle top;
    };
    // A seconds wait in a deadline-ordered queue; the keys sit in the entry so that ordering
    // touches no frame.
    struct Deadline {
        double until;
        std::uint64_t id;
        Sequence::Handle top;
    };
    // Seconds waits by (deadline, start order) in a ring: the due ones leave from the front, and
    // waits of one length, which arrive in deadline order, join at the back; only a wait shorter
    // than those already queued is inserted inside.
    class DeadlineQueue {
    public:
        bool Empty() const { return size_ == 0; }
        const Deadline& Front() const { return ring_[head_]; }
        void PopFront() {
            head_ = (head_ + 1) & mask_;
            --size_;
        }
        void Push(double until, std::uint64_t id, Sequence::Handle top);
        // Drops the entries `drop` holds for, keeping the others in order.
        template <class Drop>
        void EraseIf(Drop drop);
        // The number of entries due by `now` at the front; `inOrder` tells whether they are in
        // start order too.
        std::size_t CountDue(double now, bool& inOrder) const;
        // Sets the first `count` entries aside for a phase, which visits them in place and
        // then drops them all; entries pushed meanwhile are ordered among the others only.
        void Reserve(std::size_t count) { reserved_ = count; }
        Deadline Reserved(std::size_t i) const { return At(i); }
        void DropReserved() {
            head_ = (head_ + reserved_) & mask_;
            size_ -= reserved_;
            reserved_ = 0;
        }

    private:
        Deadline& At(std::size_t i) { return ring_[(head_ + i) & mask_]; }
        const Deadline& At(std::size_t i) const { return ring_[(head_ + i) & mask_]; }
        void Grow();
        void Insert(double until, std::uint64_t id, Sequence::Handle top);
        std::vector<Deadline> ring_ = std::vector<Deadline>(1);  // a power of two long; mask_ is that less one
        std::size_t head_ = 0, size_ = 0, mask_ = 0;
        std::size_t reserved_ = 0;
    };
    // Waiting routines in start order; appends out of order are sorted before the next visit.
    struct Queue {
        std::vector<Waiting> items;
        std::uint64_t lastId = 0;  // of the last routine pushed: a lower id after it unsorts the queue
        bool sorted = true;
        void Push(Waiting w);
    };
    // Runs a routine's next step and files it under the wait handed back; a routine that
    // ended, failed or was stopped is finished instead.
    void Resume(Waiting w, int frame);
    // The rest of a step whose resume handed back no plain wait: a failure, the end of a
    // nested sequence (its outer one resumes at once), a nested sequence to run, or a stop.
    void Settle(Waiting w, int frame);
    // Notes the frame of the wait `w.top` handed back and files it.
    void File(Waiting w, Sequence::promise_type& p, int frame);
    Sequence::Handle PopTop(Routine& r);
    // Puts a nested sequence handed back by a step on top of the stack and returns its handle;
    // null when the step handed back an empty one.
    Sequence::Handle PushNested(Routine& r, Sequence::promise_type& p);
    // Tests a condition or load wait; a condition that throws is logged and stops the routine.
    bool ConditionHolds(std::uint64_t id, Sequence::promise_type& p);
    void Finish(Routine& r);
    // Files a waiting routine under its wait kind (a seconds wait by its deadline).
    void Enqueue(Waiting w, const Sequence::promise_type& p);
    // Moves a queue's routines, or a deadline queue's due ones, into the phase's batch in start order.
    void Take(Queue& q);
    void TakeDue(DeadlineQueue& queue, double now);
    // Resumes the first `due` routines of the deadline queue of `kind` waits on `clock`, which
    // are in start order, straight from the queue.
    void ResumeDue(DeadlineQueue& queue, WaitKind kind, double clock, std::size_t due, int frame);

    const Engine& engine_;
    std::vector<std::unique_ptr<Routine>> routines_;  // start order
    std::unordered_map<std::uint64_t, Routine*> byId_;
    Queue nextFrame_, polled_, endOfFrame_;            // polled: conditions and loads
    DeadlineQueue seconds_, realtime_;
    std::vector<Waiting> batch_;                        // the routines one phase visits
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
    bool inPhase_ = false;
};

}  // namespace engine
