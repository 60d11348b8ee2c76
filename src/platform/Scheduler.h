#pragma once
// The step-sequence scheduler of one engine (internal; game code uses Component::StartCoroutine).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Sequence.h"

namespace engine {

class Component;

/// Runs step sequences on host components, resuming each when its wait is over.
class Scheduler {
public:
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
    enum class WaitKind { NextFrame, EndOfFrame, Seconds, Realtime, Until, While, Load, None };
    struct Routine {
        std::uint64_t id = 0;
        Component* host = nullptr;
        std::vector<std::shared_ptr<Sequence>> stack;  // outermost first
        WaitKind kind = WaitKind::None;
        double until = 0;
        int yieldFrame = 0;
        std::uint64_t yieldStamp = 0;
        bool stopped = false;
        bool running = false;
    };
    // Steps a routine until it waits or ends; false when it ended (or was stopped).
    bool Step(Routine& r);
    void Finish(Routine& r);
    bool Ready(const Routine& r, int frame, double time, double unscaledTime) const;

    std::vector<std::unique_ptr<Routine>> routines_;  // start order
    std::unordered_map<std::uint64_t, Routine*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t stamp_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
